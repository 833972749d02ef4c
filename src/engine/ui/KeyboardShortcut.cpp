/*
 * Translates key names in content and presses a button when its key goes down. Update checks that
 * a tap would reach the button before it takes the key, so a shortcut that cannot press leaves the
 * key to others. PointerCouldPress finds this out with a real raycast at the control's centre, and
 * FocusLossPress and FocusNavigator use the same test.
 */
#include "engine/ui/KeyboardShortcut.h"

#include <string>

#include "engine/content/LoadContext.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystemService.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

namespace {
// Indexed by key code, so the order must match KeyCode; the assertion below checks only the count.
constexpr const char* kNamedKeys[] = {"None",      "Escape",    "Space",     "Return",     "Backspace",
                                      "Tab",       "LeftShift", "UpArrow",   "DownArrow",  "LeftArrow",
                                      "RightArrow", "F1",       "F11",       "F12"};
constexpr int kNamedCount = sizeof(kNamedKeys) / sizeof(kNamedKeys[0]);
static_assert(static_cast<int>(KeyCode::A) == kNamedCount, "the named keys come before the letters");
}  // namespace

// Each name is built on first use and kept in static storage, so the returned pointer stays valid.
// Letters and digits are computed from their offset: two places after A gives "C".
const char* KeyName(KeyCode key) {
  static std::string names[static_cast<int>(KeyCode::Count)];
  int k = static_cast<int>(key);
  if (k < 0 || k >= static_cast<int>(KeyCode::Count)) return "None";
  if (names[k].empty()) {
    if (k < kNamedCount) names[k] = kNamedKeys[k];
    else if (key <= KeyCode::Z) names[k] = std::string(1, static_cast<char>('A' + (k - static_cast<int>(KeyCode::A))));
    else names[k] = "Alpha" + std::to_string(k - static_cast<int>(KeyCode::Alpha0));
  }
  return names[k].c_str();
}

void FieldTraits<KeyCode>::Read(const nlohmann::json& j, KeyCode& out, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a key name such as \"Space\" or \"R\"");
  std::string name = j.get<std::string>();
  // Searches through KeyName itself, so reading and naming cannot disagree.
  for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k)
    if (name == KeyName(static_cast<KeyCode>(k))) {
      out = static_cast<KeyCode>(k);
      return;
    }
  ctx.Fail("unknown key \"" + name + "\"");
}

void KeyboardShortcut::Describe(TypeBuilder<KeyboardShortcut>& t) {
  t.Field("key", &KeyboardShortcut::key);
  t.Field("button", &KeyboardShortcut::button);
}

void KeyboardShortcut::Awake() {
  if (!button) button = GetComponent<Button>();
}

void KeyboardShortcut::Update() {
  // The raycast comes last, so it runs only in a frame where the key went down.
  if (key == KeyCode::None || !button || !Input::GetKeyDown(key) || !PointerCouldPress()) return;
  // One press presses one button: the resume button of the panel that a key just opened must
  // not take the same press.
  if (Input::TakeKeyDown(key)) button->Press();
}

bool KeyboardShortcut::PointerCouldPress() const { return PointerCouldPress(button.get()); }

bool KeyboardShortcut::PointerCouldPress(const Selectable* button) {
  if (!button || !button->IsInteractable()) return false;
  const Engine& e = button->gameObject->engine();
  if (PlatformOverlay::CoversScreen(e)) return false;
  auto* events = e.GetService<EventSystemService>();
  auto* rect = button->GetComponent<RectTransform>();
  if (!events || !rect) return false;  // a button no pointer can reach
  // The topmost graphic may be something other than the button's own, so the object that handles
  // the hit is compared, not the hit itself.
  GameObject* hit = events->Raycast(rect->GetScreenRect().center());
  return EventSystemService::HandlerFor(hit) == button->gameObject;
}

}  // namespace velmora
