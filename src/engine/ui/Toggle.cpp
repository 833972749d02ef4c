#include "engine/ui/Toggle.h"

#include "engine/ui/SelectableDescribe.h"

namespace velmora {

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool on) {
  if (isOn == on) return;
  isOn = on;
  onValueChanged.Invoke(isOn);
}

void Toggle::ApplyVisualState() {
  Selectable::ApplyVisualState();
  // Shown by alpha, not by its enabled flag, which stays the content's and the game's.
  if (Graphic* g = graphic.get()) {
    Color t = g == targetGraphic.get() ? CurrentTint() : Color::white();
    t.a *= isOn ? 1.0f : 0.0f;
    g->tint = t;
  }
}

void Toggle::Describe(TypeBuilder<Toggle>& t) {
  DescribeSelectable(t);
  t.Field("isOn", &Toggle::isOn);
  t.Field("graphic", &Toggle::graphic);
  t.Field("onValueChanged", &Toggle::onValueChanged);
  t.Operation("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace velmora
