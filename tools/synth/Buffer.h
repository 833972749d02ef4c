#pragma once
#include <cstddef>
#include <vector>

namespace synth {

using Buffer = std::vector<float>;

// Whole-clip steps that every recipe ends with.
Buffer Silence(float seconds);
size_t SampleAt(float seconds);
// Adds src into dst from `atSeconds`, growing dst when src runs past its end.
void MixInto(Buffer& dst, const Buffer& src, float atSeconds, float gain = 1.0f);
// Soft saturation; drive 1 is gentle, 4 is a growl.
void Saturate(Buffer& b, float drive);
void AddReverb(Buffer& b, float wet, float size, float damping);
void RemoveDc(Buffer& b);
// Scales so the loudest sample reaches `peak`.
void Normalize(Buffer& b, float peak);
// Cuts trailing near-silence, then fades the last few milliseconds so no clip ends in a click.
void TrimTail(Buffer& b, float threshold = 0.003f);
void FadeIn(Buffer& b, float seconds);
void FadeOut(Buffer& b, float seconds);

}  // namespace synth

namespace synth {
// Makes b (rendered longer than the loop) repeat without a seam: the part past
// `loopSeconds` is cross-faded into the start, and b is cut to exactly the loop. A loop made
// of parts that repeat exactly fades linearly; one of free noise keeps its power instead.
void MakeSeamless(Buffer& b, float loopSeconds, float crossfadeSeconds, bool periodic);
// Folds everything past `loopSamples` (release tails, echoes) back onto the start, so the
// tail of the last bar sounds over the first one when the loop repeats.
void FoldTail(Buffer& b, size_t loopSamples);
}  // namespace synth
