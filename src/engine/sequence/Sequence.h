#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace velmora {

class AudioClip;
class GameObject;
class LoadContext;

// One key of a sequence track. Which members mean something depends on the track's type.
struct SequenceKey {
  float time = 0;                    // seconds from the sequence's start, scaled game time
  Vector3 position;                  // position: local position
  Quaternion rotation;               // rotation: local rotation (content writes Euler degrees)
  bool active = false;               // active: the target's active flag from this key on
  std::string parameter;             // animator: the trigger or flag to set
  bool isTrigger = false;            // animator: a trigger (else a flag set to `flag`)
  bool flag = false;                 // animator: the flag's value
  const AudioClip* clip = nullptr;   // sound: played once on the target's AudioSource
  float volume = 1;                  // sound: volume scale of the one-shot
};

// A timed list of changes to one object of the scene.
struct SequenceTrack {
  enum class TYPE : int32_t { position, rotation, active, animator, sound };
  TYPE type = TYPE::position;
  // "/Root/Child" from the scene's roots, "Child/Sub" or "." from the sequence player's object.
  std::string target;
  std::vector<SequenceKey> keys;  // in increasing time
  std::string jsonPath;           // "/tracks/3", for errors

  // Position and rotation tracks move smoothly between keys and hold before the first and
  // after the last; the others act once as play passes each key.
  bool continuous() const { return type == TYPE::position || type == TYPE::rotation; }
  Vector3 SamplePosition(float time) const;
  Quaternion SampleRotation(float time) const;
};

// An authored sequence (assets/sequences/<name>.json): a length and tracks that move objects
// (a camera of its own among them), switch objects on and off, set animator triggers and flags
// and play one-shot sounds at given times. Immutable once loaded; shared by its players.
class Sequence {
 public:
  std::string path;   // relative to assets/
  float length = 1;   // seconds; playing ends here
  std::vector<SequenceTrack> tracks;

  // Loads (once) and caches; throws ContentError naming the file, the JSON path and the reason.
  static std::shared_ptr<const Sequence> Load(const std::string& relativePath);
  static std::shared_ptr<Sequence> Parse(std::string_view text, const std::string& file);
  // Adds assets/sequences/ to the content checks (ContentFile::AddKind).
  static void AddContentCheck();

  // What is wrong with a track's target object for what the track does to it (an animator
  // track needs an Animator whose controller has the parameters, a sound track an
  // AudioSource); empty when it fits.
  std::string CheckTarget(const SequenceTrack& track, const GameObject& target) const;
};

// A content field naming a sequence: "sequence": "sequences/mutant_arrival.json". The loader
// resolves every track's target among the scene's objects, so a sequence that names an
// object the scene lacks stops the load.
struct SequenceRef {
  std::shared_ptr<const Sequence> asset;
  std::vector<Ref<GameObject>> targets;  // per track; filled by the loader or on first play
  explicit operator bool() const { return asset != nullptr; }
};

template <class T>
struct FieldTraits;
template <>
struct FieldTraits<SequenceRef> {
  static void Read(const nlohmann::json& j, SequenceRef& out, LoadContext& ctx);
};

}  // namespace velmora
