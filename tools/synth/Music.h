#pragma once
#include "Buffer.h"
#include "Rng.h"

namespace synth {

// Music loops: each returns exactly a whole number of bars, and its last bar leads back
// into its first, so the game can loop it without a seam.
Buffer MenuTheme(Rng& rng);
Buffer LevelTheme(Rng& rng);
Buffer BossTheme(Rng& rng);

}  // namespace synth
