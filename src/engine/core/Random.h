#pragma once
#include <cstdint>
#include <random>

namespace velmora {

// The game's seedable random source; runs with the same seed are repeatable.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen(seed) {}
  void Seed(uint64_t seed) { gen.seed(seed); }
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  float value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen;
};

}  // namespace velmora
