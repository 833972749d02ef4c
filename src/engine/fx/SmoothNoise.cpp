#include "engine/fx/SmoothNoise.h"

#include <algorithm>
#include <cmath>

namespace velmora {

float SmoothNoise::Gradient(int32_t i) const {
  // An integer hash: every whole number gets its own slope, the same for the same seed.
  uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ seed_;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

float SmoothNoise::Sample(float x) const {
  float cell = std::floor(x);
  float f = x - cell;
  auto i = static_cast<int32_t>(cell);
  float a = Gradient(i) * f;
  float b = Gradient(i + 1) * (f - 1);
  float fade = f * f * f * (f * (f * 6 - 15) + 10);  // smooth in value, slope and curvature
  // Gradient noise of unit slopes stays within half a unit; stretch it to the full range.
  return std::clamp((a + (b - a) * fade) * 2.0f, -1.0f, 1.0f);
}

}  // namespace velmora
