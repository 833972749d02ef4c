#pragma once
#include <cmath>

#include "Constants.h"

namespace synth {

// A phase accumulator in [0, 1); the waveforms below read its phase and increment.
class Oscillator {
 public:
  explicit Oscillator(double startPhase = 0) : phase(startPhase) {}
  // Advances by one sample at `hz`; returns the phase before the step.
  float Step(float hz) {
    double p = phase;
    increment = hz / kSampleRate;
    phase += increment;
    phase -= std::floor(phase);
    return static_cast<float>(p);
  }
  float Sine(float hz) { return std::sin(kTwoPi * Step(hz)); }
  float Saw(float hz) {
    float t = Step(hz);
    return 2.0f * t - 1.0f - PolyBlep(t, static_cast<float>(increment));
  }
  float Square(float hz, float width = 0.5f) {
    float t = Step(hz);
    float dt = static_cast<float>(increment);
    float v = t < width ? 1.0f : -1.0f;
    v += PolyBlep(t, dt);
    float u = t + 1.0f - width;
    v -= PolyBlep(u - std::floor(u), dt);
    return v;
  }
  float Triangle(float hz) {
    float t = Step(hz);
    return 1.0f - 4.0f * std::fabs(t - 0.5f);
  }

  double phase;
  double increment = 0;

 private:
  // Band-limits the jump of a saw or square so high notes do not alias into whistles.
  static float PolyBlep(float t, float dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
      t = (t - 1.0f) / dt;
      return t * t + t + t + 1.0f;
    }
    return 0;
  }
};

}  // namespace synth
