#pragma once

namespace velmora {
// Makes the player's components (look, touch field, buttons) known to the content loader.
void RegisterPlayerComponents();
}  // namespace velmora
