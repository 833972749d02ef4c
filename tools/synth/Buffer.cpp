/*
 * Builds and finishes clips held as plain float samples, editing them in place. SampleAt turns
 * seconds into sample counts for the other steps. Mixing and reverb can lengthen a clip, while
 * trimming and the two loop functions settle its final length, so they belong after whatever adds
 * a tail. Filter and reverb state lives within one call, so nothing carries over between clips.
 */
#include "Buffer.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "Reverb.h"
#include "Svf.h"

namespace synth {

Buffer Silence(float seconds) { return Buffer(SampleAt(seconds), 0.0f); }

// Rounds to the nearest sample and treats negative times as 0.
size_t SampleAt(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * kSampleRate + 0.5f); }

void MixInto(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
  size_t at = SampleAt(atSeconds);
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void Saturate(Buffer& b, float drive) {
  // Scales so an input of 1 still comes out as 1; drive must not be 0.
  float norm = 1.0f / std::tanh(drive);
  for (float& s : b) s = std::tanh(s * drive) * norm;
}

void AddReverb(Buffer& b, float wet, float size, float damping) {
  // Room for the tail to ring out before the clip is trimmed.
  b.resize(b.size() + SampleAt(0.4f + 1.6f * size), 0.0f);
  Reverb room(size, damping);
  for (float& s : b) s += wet * room.Process(s);
}

void RemoveDc(Buffer& b) {
  OnePole hp;
  hp.Set(18.0f);
  for (float& s : b) s = hp.High(s);
}

void Normalize(Buffer& b, float peak) {
  float top = 0;
  for (float s : b) top = std::max(top, std::fabs(s));
  // A silent clip stays as it is, avoiding a division by almost zero.
  if (top < 1e-9f) return;
  float g = peak / top;
  for (float& s : b) s *= g;
}

void TrimTail(Buffer& b, float threshold) {
  size_t end = b.size();
  while (end > 0 && std::fabs(b[end - 1]) < threshold) --end;
  // Keeps up to 10 ms past the last loud sample; the 12 ms fade covers that and slightly more.
  b.resize(std::min(b.size(), end + SampleAt(0.01f)));
  FadeOut(b, 0.012f);
}

void FadeIn(Buffer& b, float seconds) {
  size_t n = std::min(b.size(), SampleAt(seconds));
  for (size_t i = 0; i < n; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void FadeOut(Buffer& b, float seconds) {
  size_t n = std::min(b.size(), SampleAt(seconds));
  // Counts back from the end, so the very last sample becomes 0.
  for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

}  // namespace synth

namespace synth {

void MakeSeamless(Buffer& b, float loopSeconds, float crossfadeSeconds, bool periodic) {
  size_t loop = SampleAt(loopSeconds);
  size_t fade = SampleAt(crossfadeSeconds);
  if (b.size() < loop + fade) b.resize(loop + fade, 0.0f);
  for (size_t i = 0; i < fade; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(fade);
    // Sine and cosine weights keep the summed power of unrelated noise at 1: halfway both are
    // 0.707. Linear weights sum to 1, which suits identical parts.
    float in = periodic ? f : std::sin(f * kPi * 0.5f);
    float out = periodic ? 1.0f - f : std::cos(f * kPi * 0.5f);
    // At i = 0 this is exactly b[loop], the sample that follows the last one kept, hence no jump.
    b[i] = b[i] * in + b[loop + i] * out;
  }
  b.resize(loop);
}

void FoldTail(Buffer& b, size_t loopSamples) {
  // The modulo wraps tails longer than a whole loop; loopSamples must not be 0.
  for (size_t i = loopSamples; i < b.size(); ++i) b[i % loopSamples] += b[i];
  b.resize(loopSamples);
}

}  // namespace synth
