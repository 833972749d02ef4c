#pragma once

namespace velmora {
// Makes the enemies' components (behaviour, projectile, sounds, relays) known to the content
// loader.
void RegisterEnemiesComponents();
}  // namespace velmora
