#pragma once

namespace velmora {
// Makes the bosses' components (the boss of a loop, its health pool, weak points and model
// relay) known to the content loader.
void RegisterBossesComponents();
}  // namespace velmora
