/*
 * Turns a click, from a pointer or from code, into the onClick calls, behind a single check for
 * interactability.
 */
#include "engine/ui/Button.h"

#include "engine/ui/SelectableDescribe.h"

namespace velmora {

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::Describe(TypeBuilder<Button>& t) {
  DescribeSelectable(t);
  t.Field("onClick", &Button::onClick);
  t.Operation("Press", &Button::Press);
}

}  // namespace velmora
