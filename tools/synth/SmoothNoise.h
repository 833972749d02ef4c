#pragma once
#include <cmath>

#include "Constants.h"
#include "Rng.h"

namespace synth {

// Random values at `rate` per second, eased between: the slow wobble of a voice's pitch
// or the irregular flutter of a growl.
class SmoothNoise {
 public:
  SmoothNoise(Rng& rng, float rate) : rng_(rng), rate_(rate), from_(rng.Bipolar()), to_(rng.Bipolar()) {}
  float Next() {
    pos_ += rate_ / kSampleRate;
    while (pos_ >= 1.0f) {
      pos_ -= 1.0f;
      from_ = to_;
      to_ = rng_.Bipolar();
    }
    float f = 0.5f - 0.5f * std::cos(kPi * pos_);
    return from_ + (to_ - from_) * f;
  }

 private:
  Rng& rng_;
  float rate_;
  float pos_ = 0;
  float from_, to_;
};

}  // namespace synth
