#pragma once
#include <algorithm>
#include <cmath>

#include "Constants.h"

namespace synth {

// A state-variable filter (trapezoidal, stable under fast cutoff sweeps) with low, band and
// high outputs from one pass.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  void Set(float cutoffHz, float q) {
    float fc = std::clamp(cutoffHz, 10.0f, 0.45f * kSampleRate);
    g_ = std::tan(kPi * fc / kSampleRate);
    k_ = 1.0f / std::max(q, 0.05f);
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
  }
  Out Process(float x) {
    float v3 = x - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
  }
  float Low(float x) { return Process(x).low; }
  float Band(float x) { return Process(x).band; }
  float High(float x) { return Process(x).high; }

 private:
  float g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
  float ic1_ = 0, ic2_ = 0;
};

// One-pole smoothing low-pass; High() gives the matching high-pass.
class OnePole {
 public:
  void Set(float cutoffHz) { a_ = 1.0f - std::exp(-kTwoPi * cutoffHz / kSampleRate); }
  float Low(float x) { return y_ += a_ * (x - y_); }
  float High(float x) { return x - Low(x); }

 private:
  float a_ = 1, y_ = 0;
};

}  // namespace synth
