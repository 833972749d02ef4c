#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/math/SameBits.h"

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

namespace {
// The half angle of `degrees`, from a key's kept ones when one of them is that angle.
HalfAngle HalfOf(float degrees, const KnownAngle* a, const KnownAngle* b) {
  if (a && SameBits(a->degrees, degrees)) return a->half;
  if (b && SameBits(b->degrees, degrees)) return b->half;
  return HalfAngle::Of(degrees);
}
}  // namespace

Quaternion AnimationTrack::SampleRotation(float time) const {
  if (keys.empty()) return Quaternion::Euler(Vector3{});
  // As Sample, remembering the keys the value came from.
  size_t first = 0, second = 0;
  Vector3 v;
  bool between = false;
  if (time <= keys.front().time) {
    v = keys.front().value;
  } else if (time >= keys.back().time) {
    first = keys.size() - 1;
    v = keys.back().value;
  } else {
    size_t next = 1;
    while (keys[next].time < time) ++next;
    const Keyframe& a = keys[next - 1];
    const Keyframe& b = keys[next];
    float t = (time - a.time) / (b.time - a.time);
    v = Vector3::LerpUnclamped(a.value, b.value, t);
    first = next - 1;
    second = next;
    between = true;
  }
  if (keyAngles.size() != keys.size()) return Quaternion::Euler(v);
  const std::array<KnownAngle, 3>& a = keyAngles[first];
  const std::array<KnownAngle, 3>* b = between ? &keyAngles[second] : nullptr;
  return Quaternion::Euler(HalfOf(v.x, &a[0], b ? &(*b)[0] : nullptr), HalfOf(v.y, &a[1], b ? &(*b)[1] : nullptr),
                           HalfOf(v.z, &a[2], b ? &(*b)[2] : nullptr));
}

void AnimationTrack::KeepKeyAngles() {
  keyAngles.clear();
  for (const Keyframe& k : keys) {
    std::array<KnownAngle, 3> angles;
    float deg[3] = {k.value.x, k.value.y, k.value.z};
    for (int i = 0; i < 3; ++i) angles[i] = {deg[i], HalfAngle::Of(deg[i])};
    keyAngles.push_back(angles);
  }
}

const AnimationTrack* AnimationClip::TrackFor(int curve) const {
  for (const AnimationTrack& t : tracks)
    if (t.curve == curve) return &t;
  return nullptr;
}

namespace {
// std::fmod(time, length) for a length that is a float, without the library's bit by bit
// division for the times a looping clip sees. The remainder is exact, so it is found exactly:
// the whole number of lengths is the floor of the quotient, or one either side of it, and
// times a length of 24 bits stays exact while it has fewer than 29.
double Wrap(double time, double length) {
  if (time >= 0 && time < length) return time;
  if (time > 0 && length > 0 && time < length * 0x1p28) {
    double loops = std::floor(time / length);
    double rest = time - loops * length;
    if (rest < 0) return time - (loops - 1) * length;
    if (rest >= length) return time - (loops + 1) * length;
    return rest;
  }
  return std::fmod(time, length);
}
}  // namespace

float AnimationClip::LocalTime(double time) const {
  if (!loop) return static_cast<float>(std::min<double>(time, length));
  return static_cast<float>(Wrap(time, static_cast<double>(length)));
}

}  // namespace velmora
