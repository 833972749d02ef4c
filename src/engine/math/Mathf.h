#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora {

// Scalar helpers shared by every behaviour that eases, clamps or turns.
struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Epsilon = 1e-6f;

  static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Moves current toward target by at most maxDelta, never past it.
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
  }
  // Rounds halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
  // a + b held at the 32-bit limits instead of wrapping; `saturated` tells when it was held.
  static int32_t SaturatingAdd(int32_t a, int32_t b, bool* saturated = nullptr) {
    int64_t sum = static_cast<int64_t>(a) + b;
    int64_t held = std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX);
    if (saturated) *saturated = held != sum;
    return static_cast<int32_t>(held);
  }
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
  }
};

}  // namespace velmora
