/*
 * Turns the JSON text of an animator controller into index-linked parameters, states, curves and
 * transitions, and refuses bad content with an error that carries the JSON path. Load looks in a
 * cache and otherwise hands the asset's text to Parse, which lets a ControllerReader fill a new
 * controller. The reader needs parameters and state names in place before transitions, because
 * conditions and endpoints are stored as indices found by name. Whether the controller suits a
 * particular object is a separate question, answered by CheckBinding. Reading a content field
 * loads the controller at once and defers that second check.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/ContentError.h"
#include "engine/content/ContentFile.h"
#include "engine/content/FieldTraits.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"

namespace velmora {

// These words must stay the same as the ones ReadParameter accepts, since ReadCondition puts them
// in its messages. The return after the switch covers a value outside the enumeration.
const char* AnimatorParameter::TypeName(TYPE type) {
  switch (type) {
    case TYPE::floating: return "float";
    case TYPE::integer: return "int";
    case TYPE::flag: return "bool";
    case TYPE::trigger: return "trigger";
  }
  return "?";
}

namespace {

using json = nlohmann::json;
using PROPERTY = AnimationCurveKey::PROPERTY;
using TYPE = AnimatorParameter::TYPE;
using MODE = AnimatorCondition::MODE;

// Reads one controller file, keeping the JSON path of what it reads for its errors.
class ControllerReader {
 public:
  ControllerReader(AnimatorController& c, std::string file) : out(c), file(std::move(file)) {}

  // Order matters here: parameters, then state names, then state bodies, then the default state
  // and the transitions. The later steps look names up in what the earlier ones have already put
  // into the controller.
  void Read(const json& doc) {
    if (!doc.is_object()) Fail("", std::string("a controller is an object, got ") + JsonKindName(doc));
    // A misspelt key such as "transition" is an error instead of being silently skipped.
    // "$comment" is allowed and never read, so authors can leave notes in the JSON.
    Keys(doc, "", {"$comment", "parameters", "states", "defaultState", "transitions"});
    if (doc.contains("parameters")) {
      const json& list = Array(doc["parameters"], "/parameters");
      for (size_t i = 0; i < list.size(); ++i) ReadParameter(list[i], "/parameters/" + std::to_string(i));
    }
    if (!doc.contains("states")) Fail("", "a controller needs a \"states\" array");
    const json& states = Array(doc["states"], "/states");
    if (states.empty()) Fail("/states", "a controller needs at least one state");
    // Names first, so that transitions may name states listed later.
    for (size_t i = 0; i < states.size(); ++i) {
      std::string p = "/states/" + std::to_string(i);
      if (!states[i].is_object()) Fail(p, std::string("expected a state object, got ") + JsonKindName(states[i]));
      AnimatorState s;
      s.name = String(Required(states[i], "name", p), p + "/name");
      if (s.name.empty()) Fail(p + "/name", "a state needs a name");
      // The search covers the states added so far, so for the names idle, run, idle the third one
      // fails with the path /states/2/name.
      if (out.FindState(s.name) >= 0) Fail(p + "/name", "a second state named \"" + s.name + "\"");
      out.states.push_back(std::move(s));
    }
    // The first pass pushed one state for each array element in order, so index i means the same
    // state in both lists. No state is added after this point, so the references passed to
    // ReadState stay valid.
    for (size_t i = 0; i < states.size(); ++i) ReadState(states[i], out.states[i], "/states/" + std::to_string(i));
    // Without "defaultState" the first listed state is used; it exists because an empty list was
    // refused above.
    out.defaultState = 0;
    if (doc.contains("defaultState")) out.defaultState = StateIndex(doc["defaultState"], "/defaultState");
    if (doc.contains("transitions")) {
      const json& list = Array(doc["transitions"], "/transitions");
      // Two lists keep file order within each group. Own A, any B, own C, any D ends up as B, D,
      // A, C.
      std::vector<AnimatorTransition> any, own;
      for (size_t i = 0; i < list.size(); ++i) {
        AnimatorTransition t = ReadTransition(list[i], "/transitions/" + std::to_string(i));
        (t.fromAny() ? any : own).push_back(std::move(t));
      }
      // Transitions out of any state are tried before a state's own.
      out.transitions = std::move(any);
      for (auto& t : own) out.transitions.push_back(std::move(t));
    }
  }

 private:
  // Filled in place and also queried while half built: FindState and FindParameter see what has
  // been read so far. It is held by reference, so the controller must outlive the reader.
  AnimatorController& out;
  std::string file;

  // Callers rely on this never coming back: they go on to use the value they just tested without a
  // return or an else.
  [[noreturn]] void Fail(const std::string& path, const std::string& reason) const {
    throw ContentError(file, path, reason);
  }

  // Expects an object, so callers check the kind first. Its error points at the offending key, not
  // at the object that holds it.
  void Keys(const json& obj, const std::string& path, std::initializer_list<const char*> allowed) const {
    for (auto& [key, _] : obj.items()) {
      bool known = false;
      for (const char* a : allowed) known = known || key == a;
      if (!known) Fail(path + ContentError::PointerToken(key), "unknown key \"" + key + "\"");
    }
  }
  // The test must come first, because indexing a const json object with an absent key is undefined
  // behaviour. The result refers into the document, which therefore has to outlive it.
  const json& Required(const json& obj, const char* key, const std::string& path) const {
    if (!obj.contains(key)) Fail(path, std::string("missing \"") + key + "\"");
    return obj[key];
  }
  const json& Array(const json& j, const std::string& path) const {
    if (!j.is_array()) Fail(path, std::string("expected an array, got ") + JsonKindName(j));
    return j;
  }
  std::string String(const json& j, const std::string& path) const {
    if (!j.is_string()) Fail(path, std::string("expected a string, got ") + JsonKindName(j));
    return j.get<std::string>();
  }
  // Whole numbers are accepted too, so content may write 1 for 1.0. The conversion result is
  // tested so that a value that is no finite float ends in an error.
  float Number(const json& j, const std::string& path) const {
    if (!j.is_number()) Fail(path, std::string("expected a number, got ") + JsonKindName(j));
    float v = 0;
    if (!detail::FiniteFloat(j, v)) Fail(path, "expected a finite number");
    return v;
  }
  bool Bool(const json& j, const std::string& path) const {
    if (!j.is_boolean()) Fail(path, std::string("expected a bool, got ") + JsonKindName(j));
    return j.get<bool>();
  }
  // The JSON library keeps 3 and 3.0 apart, and 3.0 is refused here even though its value is
  // whole.
  int Integer(const json& j, const std::string& path) const {
    if (!j.is_number_integer()) Fail(path, std::string("expected an integer, got ") + JsonKindName(j));
    int v = 0;
    if (!detail::FittingInteger(j, v)) Fail(path, "integer out of range");
    return v;
  }
  Vector3 Vector(const json& j, const std::string& path) const {
    if (!j.is_array() || j.size() != 3)
      Fail(path, std::string("expected an array of 3 numbers, got ") + JsonKindName(j));
    return {Number(j[0], path + "/0"), Number(j[1], path + "/1"), Number(j[2], path + "/2")};
  }
  // Turns a state name into the index that transitions store. It works for states listed later in
  // the file because Read has collected the names beforehand.
  int StateIndex(const json& j, const std::string& path) const {
    std::string name = String(j, path);
    int index = out.FindState(name);
    if (index < 0) Fail(path, "unknown state \"" + name + "\"");
    return index;
  }

  // The type has to be known before the default is read, since it decides both which JSON kind is
  // legal and which field receives the value. The two default fields of the other types keep their
  // initial values.
  void ReadParameter(const json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, std::string("expected a parameter object, got ") + JsonKindName(j));
    Keys(j, path, {"name", "type", "default", "$comment"});
    AnimatorParameter p;
    p.name = String(Required(j, "name", path), path + "/name");
    if (p.name.empty()) Fail(path + "/name", "a parameter needs a name");
    if (out.FindParameter(p.name) >= 0) Fail(path + "/name", "a second parameter named \"" + p.name + "\"");
    std::string type = String(Required(j, "type", path), path + "/type");
    if (type == "float") p.type = TYPE::floating;
    else if (type == "int") p.type = TYPE::integer;
    else if (type == "bool") p.type = TYPE::flag;
    else if (type == "trigger") p.type = TYPE::trigger;
    else Fail(path + "/type", "unknown parameter type \"" + type + "\" (float, int, bool or trigger)");
    if (j.contains("default")) {
      std::string dp = path + "/default";
      switch (p.type) {
        case TYPE::floating: p.defaultFloat = Number(j["default"], dp); break;
        case TYPE::integer: p.defaultInt = Integer(j["default"], dp); break;
        case TYPE::flag: p.defaultBool = Bool(j["default"], dp); break;
        case TYPE::trigger: Fail(dp, "a trigger has no default; it starts unset");
      }
    }
    out.parameters.push_back(std::move(p));
  }

  // Fills the clip of a state that Read has already named. That first pass also proved that j is
  // an object, so it is not tested again here.
  void ReadState(const json& j, AnimatorState& s, const std::string& path) {
    Keys(j, path, {"name", "clip", "$comment"});
    if (!j.contains("clip")) return;  // an empty state: holds the rest pose
    const json& c = j["clip"];
    std::string cp = path + "/clip";
    if (!c.is_object()) Fail(cp, std::string("expected a clip object, got ") + JsonKindName(c));
    Keys(c, cp, {"length", "loop", "speed", "tracks", "events", "$comment"});
    AnimationClip& clip = s.clip;
    if (c.contains("length")) clip.length = Number(c["length"], cp + "/length");
    // Tested even when the key is absent, so the clip's initial length is held to the same rule.
    // It has to come before tracks and events, which compare their times with this length.
    if (clip.length <= 0) Fail(cp + "/length", "a clip's length must be above 0 seconds");
    if (c.contains("loop")) clip.loop = Bool(c["loop"], cp + "/loop");
    if (c.contains("speed")) clip.speed = Number(c["speed"], cp + "/speed");
    // Zero is allowed; negative speeds are not.
    if (clip.speed < 0) Fail(cp + "/speed", "a clip's speed cannot be negative");
    if (c.contains("tracks")) {
      const json& list = Array(c["tracks"], cp + "/tracks");
      for (size_t i = 0; i < list.size(); ++i)
        clip.tracks.push_back(ReadTrack(list[i], clip, cp + "/tracks/" + std::to_string(i)));
    }
    if (c.contains("events")) {
      const json& list = Array(c["events"], cp + "/events");
      for (size_t i = 0; i < list.size(); ++i)
        clip.events.push_back(ReadEvent(list[i], clip, cp + "/events/" + std::to_string(i)));
      // The sort is stable, so events at the same time keep their file order: A at 0.5, B at 0.2,
      // C at 0.5 becomes B, A, C. Each event holds the JSON path it was read from, so later
      // messages still point at the right entry.
      std::stable_sort(clip.events.begin(), clip.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
  }

  // Reads one track and ties it to an entry of the controller's shared curve list, adding that
  // entry when it is new. The track is returned, not yet part of the clip, so the clip shows just
  // the tracks read before it.
  AnimationTrack ReadTrack(const json& j, const AnimationClip& clip, const std::string& path) {
    if (!j.is_object()) Fail(path, std::string("expected a track object, got ") + JsonKindName(j));
    Keys(j, path, {"path", "property", "keys", "$comment"});
    AnimationCurveKey key;
    // An omitted path stays empty and means the animator's own object, which is why CheckBinding
    // does not look up empty paths.
    if (j.contains("path")) key.path = String(j["path"], path + "/path");
    std::string prop = String(Required(j, "property", path), path + "/property");
    if (prop == "localPosition") key.property = PROPERTY::localPosition;
    else if (prop == "localRotation") key.property = PROPERTY::localRotation;
    else if (prop == "localScale") key.property = PROPERTY::localScale;
    else if (prop == "active") key.property = PROPERTY::active;
    else Fail(path + "/property", "unknown property \"" + prop + "\" (localPosition, localRotation, localScale or active)");
    // An object that switches itself off stops its own animator and could never come back.
    if (key.property == PROPERTY::active && key.path.empty())
      Fail(path + "/path", "an animator cannot animate the active flag of its own object");

    AnimationTrack track;
    // Clips share curves. If idle and run both animate localPosition of "arm", both tracks get the
    // same index, and the second adds nothing. Relies on a new track starting with a negative
    // curve index.
    for (size_t i = 0; i < out.curves.size(); ++i)
      if (out.curves[i] == key) track.curve = static_cast<int>(i);
    if (track.curve < 0) {
      track.curve = static_cast<int>(out.curves.size());
      // These two lists grow together, so that one index serves both. CheckBinding uses the stored
      // path to name the first track that introduced the curve.
      out.curves.push_back(key);
      out.curvePaths.push_back(path);
    } else if (clip.TrackFor(track.curve)) {
      Fail(path, "a second track for \"" + key.path + "\" " + prop + " in this clip");
    }

    const json& keys = Array(Required(j, "keys", path), path + "/keys");
    if (keys.empty()) Fail(path + "/keys", "a track needs at least one key");
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string kp = path + "/keys/" + std::to_string(i);
      if (!keys[i].is_object()) Fail(kp, std::string("expected a key {\"time\", \"value\"}, got ") + JsonKindName(keys[i]));
      Keys(keys[i], kp, {"time", "value"});
      Keyframe k;
      k.time = Number(Required(keys[i], "time", kp), kp + "/time");
      // Both ends count as inside: in a clip of 2 seconds, keys at 0 and at 2 are accepted and one
      // at 2.1 is not.
      if (k.time < 0 || k.time > clip.length)
        Fail(kp + "/time", "a key's time must lie within the clip (0 to " + Text(clip.length) + " seconds)");
      // Strictly increasing, so 0, 0.5, 0.5 fails at the third key. No two keys of a track share a
      // time, and the list needs no sorting.
      if (!track.keys.empty() && k.time <= track.keys.back().time) Fail(kp + "/time", "key times must increase");
      const json& v = Required(keys[i], "value", kp);
      // The active flag travels in the x component as 1 or 0, so a keyframe needs no second value
      // type. The other properties take three numbers.
      if (key.property == PROPERTY::active) k.value.x = Bool(v, kp + "/value") ? 1.0f : 0.0f;
      else k.value = Vector(v, kp + "/value");
      track.keys.push_back(k);
    }
    if (key.property == PROPERTY::localRotation) track.KeepKeyAngles();
    return track;
  }

  AnimationEvent ReadEvent(const json& j, const AnimationClip& clip, const std::string& path) {
    if (!j.is_object()) Fail(path, std::string("expected an event object, got ") + JsonKindName(j));
    Keys(j, path, {"time", "operation", "arg", "$comment"});
    AnimationEvent e;
    // Kept because CheckBinding reports event problems long after the JSON document is gone.
    e.jsonPath = path;
    e.time = Number(Required(j, "time", path), path + "/time");
    if (e.time < 0 || e.time > clip.length)
      Fail(path + "/time", "an event's time must lie within the clip (0 to " + Text(clip.length) + " seconds)");
    e.operation = String(Required(j, "operation", path), path + "/operation");
    if (e.operation.empty()) Fail(path + "/operation", "an event needs an operation name");
    if (j.contains("arg")) {
      const json& a = j["arg"];
      // The integer test must precede the general number test, which is also true for integers. So
      // 3 becomes an int argument and 3.0 a float one, a difference ArgFits looks at later.
      if (a.is_boolean()) e.arg = a.get<bool>();
      else if (a.is_number_integer()) e.arg = Integer(a, path + "/arg");
      else if (a.is_number()) e.arg = Number(a, path + "/arg");
      else if (a.is_string()) e.arg = a.get<std::string>();
      else Fail(path + "/arg", std::string("an event argument is a number, bool or string, got ") + JsonKindName(a));
    }
    return e;
  }

  // Later checks depend on fields read earlier: the exit time needs hasExitTime, and
  // canTransitionToSelf needs the source list. Keep that order when adding fields.
  AnimatorTransition ReadTransition(const json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, std::string("expected a transition object, got ") + JsonKindName(j));
    Keys(j, path,
         {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf", "$comment"});
    AnimatorTransition t;
    const json& from = Required(j, "from", path);
    // The plain string "any" is taken before state names are looked up. Inside an array it is
    // treated as a state name like the rest.
    if (from.is_string() && from.get<std::string>() == "any") {
      // stays empty
    } else if (from.is_array()) {
      // An empty source list is how fromAny() recognises "any", so letting [] through would turn
      // the transition into one that leaves every state.
      if (from.empty()) Fail(path + "/from", "a transition needs at least one source state");
      for (size_t i = 0; i < from.size(); ++i) t.from.push_back(StateIndex(from[i], path + "/from/" + std::to_string(i)));
    } else {
      t.from.push_back(StateIndex(from, path + "/from"));
    }
    t.to = StateIndex(Required(j, "to", path), path + "/to");
    if (j.contains("hasExitTime")) t.hasExitTime = Bool(j["hasExitTime"], path + "/hasExitTime");
    if (j.contains("exitTime")) {
      // With hasExitTime set and no exitTime, the initial value 1 stays. There is no upper limit
      // here, so 1.5 is accepted.
      if (!t.hasExitTime) Fail(path + "/exitTime", "an exit time needs \"hasExitTime\": true");
      t.exitTime = Number(j["exitTime"], path + "/exitTime");
      if (t.exitTime < 0) Fail(path + "/exitTime", "an exit time cannot be negative");
    }
    if (j.contains("duration")) t.duration = Number(j["duration"], path + "/duration");
    if (t.duration < 0) Fail(path + "/duration", "a cross-fade cannot last a negative time");
    if (j.contains("canTransitionToSelf")) {
      if (!t.fromAny()) Fail(path + "/canTransitionToSelf", "only a transition from \"any\" has this setting");
      t.canTransitionToSelf = Bool(j["canTransitionToSelf"], path + "/canTransitionToSelf");
    }
    if (j.contains("conditions")) {
      const json& list = Array(j["conditions"], path + "/conditions");
      for (size_t i = 0; i < list.size(); ++i)
        t.conditions.push_back(ReadCondition(list[i], path + "/conditions/" + std::to_string(i)));
    }
    // Without either it would fire in every frame.
    if (t.conditions.empty() && !t.hasExitTime) Fail(path, "a transition needs conditions or an exit time");
    return t;
  }

  // Resolves the parameter first, because its type decides which modes are legal and what kind of
  // threshold is read.
  AnimatorCondition ReadCondition(const json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, std::string("expected a condition object, got ") + JsonKindName(j));
    Keys(j, path, {"parameter", "mode", "threshold"});
    AnimatorCondition c;
    std::string name = String(Required(j, "parameter", path), path + "/parameter");
    c.parameter = out.FindParameter(name);
    if (c.parameter < 0) Fail(path + "/parameter", "unknown parameter \"" + name + "\"");
    // This reference holds because the parameter list is complete before transitions are read.
    const AnimatorParameter& p = out.parameters[static_cast<size_t>(c.parameter)];
    std::string mode = String(Required(j, "mode", path), path + "/mode");
    static const std::pair<const char*, MODE> modes[] = {{"If", MODE::If},           {"IfNot", MODE::IfNot},
                                                         {"Greater", MODE::Greater}, {"Less", MODE::Less},
                                                         {"Equals", MODE::Equals},   {"NotEqual", MODE::NotEqual}};
    bool found = false;
    for (auto& [n, m] : modes)
      if (mode == n) {
        c.mode = m;
        found = true;
      }
    if (!found) Fail(path + "/mode", "unknown mode \"" + mode + "\" (If, IfNot, Greater, Less, Equals or NotEqual)");
    bool fits = false;
    // A trigger can just be tested for being set, and a bool for either value. Floats get Greater
    // and Less but no equality, while ints take the four comparing modes.
    switch (p.type) {
      case TYPE::trigger: fits = c.mode == MODE::If; break;
      case TYPE::flag: fits = c.mode == MODE::If || c.mode == MODE::IfNot; break;
      case TYPE::floating: fits = c.mode == MODE::Greater || c.mode == MODE::Less; break;
      case TYPE::integer: fits = c.mode != MODE::If && c.mode != MODE::IfNot; break;
    }
    if (!fits) Fail(path + "/mode", "mode " + mode + " does not apply to the " + AnimatorParameter::TypeName(p.type) + " \"" + name + "\"");
    bool needsThreshold = c.mode != MODE::If && c.mode != MODE::IfNot;
    if (needsThreshold) {
      const json& th = Required(j, "threshold", path);
      // An int parameter demands an integer in the JSON, so a threshold of 2.5 fails here,
      // although the value is stored as a float either way.
      if (p.type == TYPE::integer) c.threshold = static_cast<float>(Integer(th, path + "/threshold"));
      else c.threshold = Number(th, path + "/threshold");
    } else if (j.contains("threshold")) {
      Fail(path + "/threshold", "mode " + mode + " takes no threshold");
    }
    return c;
  }

  // Stream output gives the short form for messages: 2 prints as "2", where std::to_string would
  // give "2.000000".
  static std::string Text(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
};

// The kinds must be equal, with one widening: an int fits where a float is wanted, so 3 suits a
// float operation. A float never fits an int.
bool ArgFits(ArgKind wanted, const MessageArg& given) {
  ArgKind g = KindOf(given);
  return g == wanted || (wanted == ArgKind::Float && g == ArgKind::Int);
}

}  // namespace

// Builds into a fresh controller that is returned after a complete read, so an error leaves no
// half-filled one behind. Exceptions of the JSON library raised while reading are rethrown as
// ContentError, with an empty path because the place is not known.
std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& file) {
  json doc = ContentFile::Parse(text, file);
  auto c = std::make_shared<AnimatorController>();
  c->path = file;
  try {
    ControllerReader(*c, file).Read(doc);
  } catch (const json::exception& e) {
    throw ContentError(file, "", e.what());
  }
  return c;
}

void AnimatorController::AddContentCheck() {
  // The loaded controller is dropped here, since the check is after the errors; a good file stays
  // in Load's cache.
  ContentFile::AddKind("animators", [](const std::string& rel) { Load(rel); });
}

// The key is the path exactly as given. Parse throws before the entry is stored, so a failed file
// is not remembered and is read again on the next call. Cached controllers are not removed, and
// the map has no lock, so calls must not overlap on several threads.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& relativePath) {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  if (auto it = cache.find(relativePath); it != cache.end()) return it->second;
  std::shared_ptr<const AnimatorController> c = Parse(Resources::ReadAsset(relativePath), relativePath);
  cache[relativePath] = c;
  return c;
}

// Linear search that returns the first match. The reader refuses duplicate names, so for a parsed
// controller it is the only one, and the index can stand in for the name.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Gathers problems instead of stopping at the first. Each missing child is reported once per
// curve, at the first track that used it, however many clips animate it.
std::vector<std::string> AnimatorController::CheckBinding(const GameObject& obj) const {
  std::vector<std::string> problems;
  for (size_t i = 0; i < curves.size(); ++i)
    if (!curves[i].path.empty() && !obj.transform.Find(curves[i].path))
      problems.push_back(path + " " + curvePaths[i] + "/path: \"" + obj.path() + "\" has no child \"" +
                         curves[i].path + "\"");
  for (const AnimatorState& s : states)
    for (const AnimationEvent& e : s.clip.events) {
      bool offered = false;
      // Every component offering the operation is checked, not just the first. If two offer it and
      // one takes a different argument, that one is reported even though the other fits.
      for (const auto& c : obj.components()) {
        const OperationDesc* op = c->type ? c->type->FindOperation(e.operation) : nullptr;
        if (!op) continue;
        offered = true;
        if (!ArgFits(op->arg, e.arg))
          problems.push_back(path + " " + e.jsonPath + ": " + c->type->name + "." + e.operation + " takes " +
                             (op->arg == ArgKind::None ? std::string("no argument") : ArgKindName(op->arg)) +
                             ", the event gives " +
                             (KindOf(e.arg) == ArgKind::None ? std::string("none") : ArgKindName(KindOf(e.arg))));
      }
      // Set as soon as the name is found, so a wrong argument is not reported a second time as a
      // missing operation.
      if (!offered)
        problems.push_back(path + " " + e.jsonPath + "/operation: no component of \"" + obj.path() +
                           "\" has the operation \"" + e.operation + "\"");
    }
  return problems;
}

void FieldTraits<AnimatorControllerRef>::Read(const nlohmann::json& j, AnimatorControllerRef& out, LoadContext& ctx) {
  if (j.is_null()) {
    // Null clears the field and queues no check of its own.
    out.asset = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail(std::string("expected an animator controller path, got ") + JsonKindName(j));
  std::string p = j.get<std::string>();
  try {
    out.asset = AnimatorController::Load(p);
  } catch (const ContentError& e) {
    // The short message is for a controller file that itself cannot be opened. The comparison
    // depends on the exact wording of the reason; with other wording, the full error text is shown
    // instead.
    ctx.Fail(e.reason == "cannot open the file" && e.file == p ? "no animator controller \"" + p + "\""
                                                                : std::string(e.what()));
  }
  // The field itself outlives the load, so the check sees the controller that was set last.
  ctx.Defer([&out, &ctx] {
    // The controller can be null by now if the field was read again with null after this check was
    // queued.
    if (!out.asset || !ctx.currentObject) return;
    std::vector<std::string> problems = out.asset->CheckBinding(*ctx.currentObject);
    // One failure is enough to report, so the first problem stands for the rest.
    if (!problems.empty()) ctx.Fail(problems.front());
  });
}

}  // namespace velmora
