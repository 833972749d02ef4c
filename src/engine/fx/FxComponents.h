#pragma once

namespace velmora {

// Registers the effects module's component types with the content loader.
void RegisterFxComponents();

}  // namespace velmora
