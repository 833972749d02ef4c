/*
 * Mixes six parallel damped echo loops, then runs the sum through four all-pass delays in series.
 */
#include "Reverb.h"

namespace synth {

// Size 0 to 1 gives feedback 0.7 to 0.98; staying below 1 makes the echoes die away.
Reverb::Reverb(float size, float damping) : feedback_(0.7f + 0.28f * size), damp_(0.05f + 0.6f * damping) {
  // Mutually prime delays (samples at 22050 Hz) so the echoes do not ring at one pitch.
  for (std::size_t len : {557u, 593u, 641u, 677u, 709u, 743u}) combs_.push_back({std::vector<float>(len, 0.0f)});
  for (std::size_t len : {277u, 219u, 167u, 113u}) allPasses_.push_back({std::vector<float>(len, 0.0f)});
}

float Reverb::Process(float x) {
  float in = x * 0.12f;
  float sum = 0;
  for (Comb& c : combs_) {
    float out = c.line[c.pos];
    c.store = out * (1.0f - damp_) + c.store * damp_;
    // Overwrites the sample just read, so the delay is the full line length.
    c.line[c.pos] = in + c.store * feedback_;
    if (++c.pos == c.line.size()) c.pos = 0;
    sum += out;
  }
  for (AllPass& a : allPasses_) {
    float buffered = a.line[a.pos];
    float out = buffered - sum;
    a.line[a.pos] = sum + buffered * 0.5f;
    if (++a.pos == a.line.size()) a.pos = 0;
    sum = out;
  }
  return sum;
}

}  // namespace synth
