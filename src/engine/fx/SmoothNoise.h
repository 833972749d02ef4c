#pragma once
#include <cstdint>

namespace velmora {

// One-dimensional gradient noise: a smooth wave in [-1, 1] with a random slope at each whole
// number, so neighbouring samples stay close and the shape never repeats visibly.
class SmoothNoise {
 public:
  explicit SmoothNoise(uint32_t seed = 0) : seed_(seed) {}
  float Sample(float x) const;

 private:
  float Gradient(int32_t i) const;  // the slope at whole number i, in [-1, 1]
  uint32_t seed_;
};

}  // namespace velmora
