#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MessageArg.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace velmora {

// One animated value of a clip: a property of the animator's object or of a descendant.
struct AnimationCurveKey {
  enum class PROPERTY : int32_t { localPosition, localRotation, localScale, active };

  std::string path;  // child path relative to the animator's object; "" is the object itself
  PROPERTY property = PROPERTY::localPosition;
  bool operator==(const AnimationCurveKey&) const = default;
};

// A value at a moment of the clip. Rotations are Euler degrees; an active flag is x != 0.
struct Keyframe {
  float time = 0;  // seconds from the clip's start
  Vector3 value;
};

// An angle in degrees with its half angle worked out.
struct KnownAngle {
  float degrees = 0;
  HalfAngle half;  // HalfAngle::Of(degrees)
};

// Keyframes of one curve within one clip, in increasing time.
struct AnimationTrack {
  int curve = -1;  // index into the controller's curve list
  std::vector<Keyframe> keys;
  // Per key, its three Euler angles with their half angles, for rotation tracks. A sample
  // that lands on a key's angle - any angle a clip holds still - then needs no sine or
  // cosine. Each remembers its angle, so one left stale by a changed key goes unused.
  std::vector<std::array<KnownAngle, 3>> keyAngles;

  // Linear between keys, held before the first and after the last. Active flags step:
  // the last key at or before `time` holds.
  Vector3 Sample(float time, bool stepped) const;
  // Quaternion::Euler(Sample(time, false)), to the bit.
  Quaternion SampleRotation(float time) const;
  // Fills keyAngles from the keys.
  void KeepKeyAngles();
};

// A named operation run on the animator's object when the clip's time passes `time`.
struct AnimationEvent {
  float time = 0;  // seconds from the clip's start
  std::string operation;
  MessageArg arg;
  std::string jsonPath;  // where the event stands in its controller file, for errors
};

// The motion a state plays: its length, whether it loops, its tracks and its events.
struct AnimationClip {
  float length = 1;  // seconds at speed 1
  bool loop = false;
  float speed = 1;   // multiplies the animator's speed while this clip plays
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // in increasing time

  const AnimationTrack* TrackFor(int curve) const;
  // Where the clip stands after `time` seconds of playing: wrapped when looping, held at
  // the end otherwise.
  float LocalTime(double time) const;
};

}  // namespace velmora
