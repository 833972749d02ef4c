#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace velmora {

class GameObject;
class LoadContext;

// A value the game sets on an animator and its transitions test.
struct AnimatorParameter {
  enum class TYPE : int32_t { floating, integer, flag, trigger };  // "float", "int", "bool", "trigger"
  // The type's name as content writes it.
  static const char* TypeName(TYPE type);

  std::string name;
  TYPE type = TYPE::floating;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// One test of a transition on a parameter.
struct AnimatorCondition {
  enum class MODE : int32_t { If, IfNot, Greater, Less, Equals, NotEqual };

  int parameter = -1;  // index into the controller's parameters
  MODE mode = MODE::If;
  float threshold = 0;
};

// A way out of a state (or out of any state) into another.
struct AnimatorTransition {
  std::vector<int> from;  // state indices; empty for "any"
  int to = -1;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;    // normalised time of the source state at which it may leave
  float duration = 0;    // cross-fade, seconds at speed 1; 0 cuts
  bool canTransitionToSelf = false;  // only for "any": may restart the state it is in
  bool fromAny() const { return from.empty(); }
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
};

// An animator controller file (assets/animators/<name>.json): parameters, states with their
// clips, a default state and transitions. Immutable once loaded and shared by every animator
// that names it.
class AnimatorController {
 public:
  std::string path;  // relative to assets/, as content names it
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  int defaultState = 0;
  std::vector<AnimatorTransition> transitions;  // "any" ones first, then by file order
  std::vector<AnimationCurveKey> curves;        // every property some clip animates
  std::vector<std::string> curvePaths;          // JSON path of the first track of each curve

  // Loads (once) and caches; throws ContentError naming the file, JSON path and reason.
  static std::shared_ptr<const AnimatorController> Load(const std::string& relativePath);
  // Builds a controller from the text of a file; throws ContentError.
  static std::shared_ptr<AnimatorController> Parse(std::string_view text, const std::string& file);
  // Adds assets/animators/ to the content checks (ContentFile::AddKind).
  static void AddContentCheck();

  int FindParameter(std::string_view name) const;  // -1 when absent
  int FindState(std::string_view name) const;      // -1 when absent

  // What would go wrong binding this controller to `obj`: every track path must name a
  // descendant and every event operation must exist on a component of `obj` with a matching
  // argument. Each problem reads "<file> <json path>: <reason>". Empty when it fits.
  std::vector<std::string> CheckBinding(const GameObject& obj) const;
};

// A content field naming a controller: "controller": "animators/zombie.json".
struct AnimatorControllerRef {
  std::shared_ptr<const AnimatorController> asset;
  explicit operator bool() const { return asset != nullptr; }
};

template <class T>
struct FieldTraits;
template <>
struct FieldTraits<AnimatorControllerRef> {
  // Loads the controller and, once the file's objects exist, checks it against the object
  // that carries the field, so a missing event receiver stops the load.
  static void Read(const nlohmann::json& j, AnimatorControllerRef& out, LoadContext& ctx);
};

}  // namespace velmora
