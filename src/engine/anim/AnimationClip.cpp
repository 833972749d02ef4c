/*
 * Turns playing time into a position within the clip and reads interpolated or stepped track
 * values at a given time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace velmora {

Vector3 AnimationTrack::Sample(float time, bool stepped) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  size_t next = 1;
  while (keys[next].time < time) ++next;
  const Keyframe& a = keys[next - 1];
  const Keyframe& b = keys[next];
  if (stepped) return time >= b.time ? b.value : a.value;
  // The divisor is above zero, since a.time < time <= b.time here. Keys at 1 s and 3 s sampled at
  // 1.5 s give 0.25.
  float t = (time - a.time) / (b.time - a.time);
  return Vector3::LerpUnclamped(a.value, b.value, t);
}

const AnimationTrack* AnimationClip::TrackFor(int curve) const {
  for (const AnimationTrack& t : tracks)
    if (t.curve == curve) return &t;
  return nullptr;
}

float AnimationClip::LocalTime(double time) const {
  if (!loop) return static_cast<float>(std::min<double>(time, length));
  // With length 2, 5 s of playing lands at 1 s, and exactly 2 s wraps to 0.
  return static_cast<float>(std::fmod(time, static_cast<double>(length)));
}

}  // namespace velmora
