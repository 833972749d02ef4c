/*
 * Polls every frame for the window having been left and presses the button if a tap could reach
 * it; PointerCouldPress also rejects a null button.
 */
#include "engine/ui/FocusLossPress.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyboardShortcut.h"

namespace velmora {

void FocusLossPress::Describe(TypeBuilder<FocusLossPress>& t) { t.Field("button", &FocusLossPress::button); }

void FocusLossPress::Awake() {
  if (!button) button = GetComponent<Button>();
}

void FocusLossPress::Update() {
  if (Input::windowLeft() && KeyboardShortcut::PointerCouldPress(button.get())) button->Press();
}

}  // namespace velmora
