/*
 * Holds the shared sample rate, circle constants and note tuning.
 */
#pragma once
#include <cmath>

namespace synth {

inline constexpr int kSampleRate = 22050;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 6.28318530717959f;

// Twelve notes double the pitch: 69 gives 440 Hz, 81 gives 880.
inline float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

}  // namespace synth
