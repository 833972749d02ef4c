#pragma once
#include <vector>

#include "Buffer.h"
#include "Rng.h"

namespace synth {

// One clip the game uses: its resource path (the file is <audio>/<name>.wav) and its recipe.
struct ClipRecipe {
  const char* name;
  Buffer (*make)(Rng& rng);
  bool loop;   // a loop keeps its exact length: no trimming, no fades at its ends
  float peak;  // loudest sample; small sounds (a menu tap) stay small beside a blast
};

// Every clip, in one table.
const std::vector<ClipRecipe>& AllClips();

}  // namespace synth
