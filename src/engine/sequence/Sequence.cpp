/*
 * Reads timed sequences from JSON, refusing bad content with the JSON path of the fault, and works
 * out a moving track's value at a given time. Load hands an asset's text to Parse, where a
 * SequenceReader fills a Sequence and checks it on the way; the sampling methods lean on those
 * checks (at least one key, times in order) and do not repeat them. A SequenceRef field is read in
 * two stages: the asset at once, its target objects in a deferred step.
 */
#include "engine/sequence/Sequence.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentFile.h"
#include "engine/content/FieldTraits.h"
#include "engine/content/JsonReader.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace velmora {

namespace {

using TYPE = SequenceTrack::TYPE;

struct TypeName {
  const char* name;
  TYPE type;
};
// ReadTrack looks a content name up here, while its error text lists the names by hand, so a new
// type needs both, and a case in ReadKey.
constexpr TypeName kTypes[] = {{"position", TYPE::position}, {"rotation", TYPE::rotation}, {"active", TYPE::active},
                               {"animator", TYPE::animator}, {"sound", TYPE::sound}};

// Index of the last key at or before `time`, or of the first one.
size_t KeyBefore(const std::vector<SequenceKey>& keys, float time) {
  // Keys must be in time order. With keys at 0, 2 and 5, time 3 gives 1, time 2 also gives 1, and
  // time -1 gives 0; of keys sharing a time the last wins.
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
  return i;
}

// Share of the way from key i to key i + 1 at `time`, clamped to 0..1.
float Between(const std::vector<SequenceKey>& keys, size_t i, float time) {
  // The last key has no successor, so the share stays 0 there. Keys at 2 and 6 with time 3 give 1
  // / 4 = 0.25; a span of 0 gives 1 instead of a division by zero.
  if (i + 1 >= keys.size()) return 0;
  float span = keys[i + 1].time - keys[i].time;
  return span > 0 ? Mathf::Clamp01((time - keys[i].time) / span) : 1;
}

// Fills the Sequence it is given from a parsed document, passing each value's JSON path along so
// that an error can name the spot.
class SequenceReader : public JsonReader {
 public:
  SequenceReader(Sequence& s, const std::string& file) : JsonReader(file), out(s) {}

  void Read(const json& doc) {
    Object(doc, "", "a sequence object");
    Keys(doc, "", {"$comment", "length", "tracks"});
    out.length = Number(Required(doc, "length", ""), "/length");
    // Settled before the tracks are read, because ReadKey measures each key's time against
    // out.length.
    if (out.length <= 0) Fail("/length", "a sequence's length must be above 0 seconds");
    const json& tracks = Array(Required(doc, "tracks", ""), "/tracks");
    for (size_t i = 0; i < tracks.size(); ++i) out.tracks.push_back(ReadTrack(tracks[i], "/tracks/" + std::to_string(i)));
  }

 private:
  Sequence& out;

  SequenceTrack ReadTrack(const json& j, const std::string& path) {
    Object(j, path, "a track object");
    Keys(j, path, {"$comment", "type", "target", "keys"});
    SequenceTrack t;
    t.jsonPath = path;
    std::string type = String(Required(j, "type", path), path + "/type");
    bool known = false;
    for (const TypeName& n : kTypes)
      if (type == n.name) {
        t.type = n.type;
        known = true;
      }
    if (!known) Fail(path + "/type", "unknown track type \"" + type + "\" (position, rotation, active, animator or sound)");
    t.target = String(Required(j, "target", path), path + "/target");
    if (t.target.empty()) Fail(path + "/target", "a track needs a target object");
    // A player that switched its own object off would stop itself for good.
    if (t.type == TYPE::active && t.target == ".")
      Fail(path + "/target", "a sequence cannot switch off the object that plays it");
    const json& keys = Array(Required(j, "keys", path), path + "/keys");
    if (keys.empty()) Fail(path + "/keys", "a track needs at least one key");
    // Two sounds at 1.5 s are accepted, two positions at 1.5 s are not, so the span between moving
    // keys is above 0.
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string kp = path + "/keys/" + std::to_string(i);
      SequenceKey k = ReadKey(keys[i], t.type, kp);
      // Moving keys need room between them; one-off keys may share a moment.
      if (!t.keys.empty() && (k.time < t.keys.back().time || (t.continuous() && k.time == t.keys.back().time)))
        Fail(kp + "/time", t.continuous() ? "key times must increase" : "key times must not go back");
      t.keys.push_back(std::move(k));
    }
    return t;
  }

  SequenceKey ReadKey(const json& j, TYPE type, const std::string& path) {
    Object(j, path, "a key object");
    SequenceKey k;
    switch (type) {
      case TYPE::position:
      case TYPE::rotation:
        Keys(j, path, {"time", "value"});
        if (type == TYPE::position) k.position = Vector(Required(j, "value", path), path + "/value");
        else k.rotation = Quaternion::Euler(Vector(Required(j, "value", path), path + "/value"));
        break;
      case TYPE::active:
        Keys(j, path, {"time", "value"});
        k.active = Bool(Required(j, "value", path), path + "/value");
        break;
      case TYPE::animator:
        Keys(j, path, {"time", "trigger", "flag", "value"});
        // Equal answers mean that both or neither are there, and either case is refused.
        if (j.contains("trigger") == j.contains("flag"))
          Fail(path, "an animator key sets either a \"trigger\" or a \"flag\" with its \"value\"");
        if (j.contains("trigger")) {
          k.isTrigger = true;
          k.parameter = String(j["trigger"], path + "/trigger");
          if (j.contains("value")) Fail(path + "/value", "a trigger takes no value");
        } else {
          k.parameter = String(j["flag"], path + "/flag");
          k.flag = Bool(Required(j, "value", path), path + "/value");
        }
        if (k.parameter.empty()) Fail(path, "an animator key needs a parameter name");
        break;
      case TYPE::sound: {
        Keys(j, path, {"time", "clip", "volume"});
        std::string name = String(Required(j, "clip", path), path + "/clip");
        std::string error;
        k.clip = AudioClip::Load(name, &error);
        if (!k.clip) Fail(path + "/clip", error);
        if (j.contains("volume")) k.volume = Number(j["volume"], path + "/volume");
        if (k.volume < 0) Fail(path + "/volume", "a volume cannot be negative");
        break;
      }
    }
    k.time = Number(Required(j, "time", path), path + "/time");
    // Both ends are allowed: in a sequence of 4 seconds, 0 and 4 pass and 4.5 fails.
    if (k.time < 0 || k.time > out.length)
      Fail(path + "/time", "a key's time must lie within the sequence (0 to its length)");
    return k;
  }
};

}  // namespace

// Needs at least one key, which ReadTrack ensures for loaded tracks. With x = 0 at 1 s and x = 10
// at 3 s, time 2.5 gives a share of 0.75 and x = 7.5. The unclamped lerp cannot overshoot, as
// Between clamps the share.
Vector3 SequenceTrack::SamplePosition(float time) const {
  size_t i = KeyBefore(keys, time);
  if (time <= keys[i].time || i + 1 >= keys.size()) return keys[i].position;
  return Vector3::LerpUnclamped(keys[i].position, keys[i + 1].position, Between(keys, i, time));
}

Quaternion SequenceTrack::SampleRotation(float time) const {
  size_t i = KeyBefore(keys, time);
  if (time <= keys[i].time || i + 1 >= keys.size()) return keys[i].rotation;
  return Quaternion::Slerp(keys[i].rotation, keys[i + 1].rotation, Between(keys, i, time));
}

// Builds a new object on each call and leaves Load's cache alone.
std::shared_ptr<Sequence> Sequence::Parse(std::string_view text, const std::string& file) {
  auto s = std::make_shared<Sequence>();
  s->path = file;
  SequenceReader reader(*s, file);
  reader.Read(reader.Parse(text));
  return s;
}

void Sequence::AddContentCheck() {
  ContentFile::AddKind("sequences", [](const std::string& rel) { Load(rel); });
}

// The entry is stored after Parse returns, so content that throws is not cached and is tried again
// next time. The key is the path as written, and entries stay for the run.
std::shared_ptr<const Sequence> Sequence::Load(const std::string& relativePath) {
  static std::map<std::string, std::shared_ptr<const Sequence>> cache;
  if (auto it = cache.find(relativePath); it != cache.end()) return it->second;
  std::shared_ptr<const Sequence> s = Parse(Resources::ReadAsset(relativePath), relativePath);
  cache[relativePath] = s;
  return s;
}

// Returns the first problem found. Position, rotation and active tracks fit any object.
std::string Sequence::CheckTarget(const SequenceTrack& track, const GameObject& target) const {
  const std::string where = path + " " + track.jsonPath;
  if (track.type == TYPE::sound && !target.GetComponent<AudioSource>())
    return where + "/target: \"" + target.path() + "\" has no AudioSource to play the sound";
  if (track.type != TYPE::animator) return {};
  auto* anim = target.GetComponent<Animator>();
  if (!anim || !anim->controller) return where + "/target: \"" + target.path() + "\" has no Animator with a controller";
  for (size_t i = 0; i < track.keys.size(); ++i) {
    const SequenceKey& k = track.keys[i];
    // A negative index means no such name; a name of the wrong type counts as missing too, so a
    // trigger key cannot name a flag.
    int p = anim->controller.asset->FindParameter(k.parameter);
    using PTYPE = AnimatorParameter::TYPE;
    PTYPE wanted = k.isTrigger ? PTYPE::trigger : PTYPE::flag;
    if (p < 0 || anim->controller.asset->parameters[static_cast<size_t>(p)].type != wanted)
      return where + "/keys/" + std::to_string(i) + ": " + anim->controller.asset->path + " has no " +
             AnimatorParameter::TypeName(wanted) + " \"" + k.parameter + "\"";
  }
  return {};
}

// A JSON null leaves the field empty. The deferred step holds `out` by reference, so the field
// must stay where it is until that step has run.
void FieldTraits<SequenceRef>::Read(const nlohmann::json& j, SequenceRef& out, LoadContext& ctx) {
  out = {};
  if (j.is_null()) return;
  if (!j.is_string()) ctx.Fail(std::string("expected a sequence path such as \"sequences/intro.json\", got ") + JsonKindName(j));
  std::string p = j.get<std::string>();
  try {
    out.asset = Sequence::Load(p);
  } catch (const ContentError& e) {
    // The reason is matched by its exact wording, so a change to that text must be made here too;
    // other errors keep their full message.
    ctx.Fail(e.reason == "cannot open the file" && e.file == p ? "no sequence \"" + p + "\"" : std::string(e.what()));
  }
  // Targets resolve as the file's references do, once every object of the file exists.
  ctx.Defer([&out, &ctx] {
    if (!out.asset) return;
    // Runs parallel to the tracks: targets[i] is the object that tracks[i] acts on.
    out.targets.assign(out.asset->tracks.size(), {});
    for (size_t i = 0; i < out.asset->tracks.size(); ++i) {
      const SequenceTrack& t = out.asset->tracks[i];
      const std::string where = out.asset->path + " " + t.jsonPath + "/target";
      GameObject* go = ctx.Resolve(t.target);
      if (!go) ctx.Fail(where + ": no object at \"" + t.target + "\"");
      // ReadTrack refuses only the literal "."; a target such as "/Root" that holds the player can
      // be recognised only here, where the objects exist.
      if (t.type == SequenceTrack::TYPE::active && ctx.currentObject && ctx.currentObject->transform.IsChildOf(&go->transform))
        ctx.Fail(where + ": \"" + t.target + "\" holds the object that plays the sequence");
      if (std::string problem = out.asset->CheckTarget(t, *go); !problem.empty()) ctx.Fail(problem);
      out.targets[i] = go;
    }
  });
}

}  // namespace velmora
