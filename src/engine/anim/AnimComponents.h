#pragma once

namespace velmora {

// Registers the animation module's component types with the content loader.
void RegisterAnimComponents();

}  // namespace velmora
