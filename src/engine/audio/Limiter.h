#pragma once
#include <cstddef>
#include <cstdint>

namespace velmora {

// The output stage of the mix: a make-up gain, then a peak limiter that keeps every sample
// at or under `ceiling`. The gain drops at once to whatever the loudest channel of a frame
// needs and comes back up over `releaseSeconds`, so a gunshot over the music ducks the whole
// mix for a moment instead of clipping. The mixer feeds it interleaved 16-bit frames; it
// holds no buffers, so it can run inside the audio callback.
class Limiter {
 public:
  struct Settings {
    float makeupGain = 1.4f;       // applied before limiting: the channels are mixed with headroom
    float ceiling = 0.89f;         // full scale = 1 (0.89 is -1 dBFS)
    float releaseSeconds = 0.12f;  // time for the gain to recover most of the way (1 - 1/e)
  };

  Limiter(int sampleRate, int channels, Settings settings);
  Limiter(int sampleRate, int channels) : Limiter(sampleRate, channels, Settings{}) {}

  // Limits `frames` interleaved frames in place.
  void Process(int16_t* samples, size_t frames);
  void Process(float* samples, size_t frames);

  float gain() const { return gain_; }  // the limiter's own gain now (1 = not limiting)
  const Settings settings;

 private:
  template <typename T>
  void Run(T* samples, size_t frames, float fullScale);

  int channels_;
  float decay_;           // per frame, of the gain's reduction below 1
  float reduction_ = 0;   // 1 - gain
  float gain_ = 1;
};

}  // namespace velmora
