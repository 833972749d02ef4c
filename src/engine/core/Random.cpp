/*
 * Turns raw 64-bit generator output into numbers within a requested range.
 */
#include "engine/core/Random.h"

namespace velmora {

int Random::Range(int minInclusive, int maxExclusive) {
  // Returns before drawing, so an empty range does not advance the seeded sequence.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, because the span of two ints can exceed int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return minInclusive + static_cast<int>(gen() % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
  // 24 random bits give every float step of [0, 1] with 1 included.
  double u = static_cast<double>(gen() >> 40) / static_cast<double>((1u << 24) - 1);
  return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}

}  // namespace velmora
