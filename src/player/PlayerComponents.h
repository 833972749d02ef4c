#pragma once

namespace velmora {
// Makes the player's components (look, touch field, buttons, weapon, health) known to the content loader.
void RegisterPlayerComponents();
}  // namespace velmora
