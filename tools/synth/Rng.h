#pragma once
#include <cstdint>
#include <string_view>

namespace synth {

// A small deterministic random source (splitmix64): the same seed gives the same sound on
// every machine and compiler, which std's distributions do not promise.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  // A seed made from a clip name, so each clip has its own fixed stream.
  static uint64_t SeedFromName(std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return h;
  }

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }  // [0, 1)
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }                                  // [-1, 1)
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int lo, int hiExclusive) {
    return hiExclusive <= lo ? lo : lo + static_cast<int>(Next() % static_cast<uint64_t>(hiExclusive - lo));
  }

 private:
  uint64_t state_;
};

}  // namespace synth
