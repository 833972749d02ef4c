#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace velmora {

Limiter::Limiter(int sampleRate, int channels, Settings s)
    : settings(s), channels_(std::max(1, channels)),
      decay_(std::exp(-1.0f / (std::max(1e-3f, s.releaseSeconds) * static_cast<float>(std::max(1, sampleRate))))) {}

void Limiter::Process(int16_t* samples, size_t frames) { Run(samples, frames, 32767.0f); }
void Limiter::Process(float* samples, size_t frames) { Run(samples, frames, 1.0f); }

template <typename T>
void Limiter::Run(T* samples, size_t frames, float fullScale) {
  const float ceiling = settings.ceiling * fullScale;
  for (size_t f = 0; f < frames; ++f) {
    T* frame = samples + f * static_cast<size_t>(channels_);
    float peak = 0;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(static_cast<float>(frame[c]) * settings.makeupGain));
    // Instant attack, so no sample passes the ceiling; a smooth release, so the gain does
    // not flutter with the waveform.
    // The reduction (1 - gain) decays rather than the gain rising, so the gain gets back to
    // exactly 1 instead of stalling a rounding step short of it.
    reduction_ = reduction_ * decay_ < 1e-7f ? 0 : reduction_ * decay_;
    if (peak * (1 - reduction_) > ceiling) reduction_ = 1 - ceiling / peak;
    gain_ = 1 - reduction_;
    const float g = settings.makeupGain * gain_;
    for (int c = 0; c < channels_; ++c) {
      float v = std::clamp(static_cast<float>(frame[c]) * g, -ceiling, ceiling);
      if constexpr (std::is_integral_v<T>) frame[c] = static_cast<T>(std::lround(v));
      else frame[c] = v;
    }
  }
}

}  // namespace velmora
