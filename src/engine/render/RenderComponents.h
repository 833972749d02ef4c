#pragma once

namespace velmora {

// Registers Camera, MeshRenderer, Light, RenderSettings and ParticleEffect with the
// component registry, so content can name them.
void RegisterRenderComponents();

}  // namespace velmora
