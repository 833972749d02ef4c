#pragma once

namespace velmora {
// Makes the bosses' components (the boss of a loop, its health pool, weak points and model
// relay; the final boss, its capsules; the horde lock point) known to the content loader.
void RegisterBossesComponents();
}  // namespace velmora
