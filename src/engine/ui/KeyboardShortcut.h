#pragma once
#include <nlohmann/json.hpp>

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"
#include "engine/input/KeyCode.h"

namespace velmora {

class Button;
class Selectable;
class LoadContext;

// A desktop player's key for an on-screen button: pressing the key does what a tap on the
// button's centre would do, so the key does nothing where a tap could not press the button:
// the button inactive or not interactable, covered by a panel drawn over it, or the whole
// screen taken by an advert or the games service.
class KeyboardShortcut : public Component {
 public:
  static constexpr const char* kTypeName = "KeyboardShortcut";

  KeyCode key = KeyCode::None;  // content names it: "Space", "R", "Escape", "F1", "Alpha1"
  Ref<Button> button;           // the button on this object unless wired to another

  void Awake() override;
  void Update() override;

  // True when a tap on the button's centre would reach the button now.
  bool PointerCouldPress() const;
  static bool PointerCouldPress(const Selectable* control);

  static void Describe(TypeBuilder<KeyboardShortcut>& t);
};

// Key names as content writes them; an unknown name is a content error.
template <>
struct FieldTraits<KeyCode> {
  static void Read(const nlohmann::json& j, KeyCode& out, LoadContext& ctx);
};
const char* KeyName(KeyCode key);

}  // namespace velmora
