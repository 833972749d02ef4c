#pragma once
#include <cstddef>
#include <vector>

namespace synth {

// A small room: parallel damped combs into series all-passes (the classic Schroeder
// layout), tuned for 22050 Hz. Process() returns only the wet signal.
class Reverb {
 public:
  // size 0..1 (short room .. hall), damping 0..1 (bright .. dull)
  Reverb(float size, float damping);
  float Process(float x);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t pos = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
  float feedback_, damp_;
};

}  // namespace synth
