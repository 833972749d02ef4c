#pragma once

namespace velmora {
// Makes the level run's components (the ride, the waypoints) known to the content loader.
void RegisterLevelComponents();
}  // namespace velmora
