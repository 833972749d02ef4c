#include "engine/ui/KeyboardShortcut.h"

#include <string>

#include "engine/content/LoadContext.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace velmora {

namespace {
constexpr const char* kNamedKeys[] = {"None",      "Escape",    "Space",     "Return",     "Backspace",
                                      "Tab",       "LeftShift", "UpArrow",   "DownArrow",  "LeftArrow",
                                      "RightArrow", "F1",       "F11",       "F12"};
constexpr int kNamedCount = sizeof(kNamedKeys) / sizeof(kNamedKeys[0]);
static_assert(static_cast<int>(KeyCode::A) == kNamedCount, "the named keys come before the letters");
}  // namespace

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
  if (key != KeyCode::None && button && Input::GetKeyDown(key)) button->Press();
}

}  // namespace velmora
