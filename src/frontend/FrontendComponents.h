#pragma once

namespace velmora {

// Registers the front end's component types for content; call before loading scenes.
void RegisterFrontendComponents();

}  // namespace velmora
