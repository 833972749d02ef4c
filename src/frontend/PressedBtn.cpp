/*
 * Sets the icon's scale outright instead of multiplying it, so a pointer that enters and then
 * presses still gives 1.2, not 1.44.
 */
#include "frontend/PressedBtn.h"

#include "engine/core/GameObject.h"

namespace velmora {

void PressedBtn::Start() {
  // A button without children leaves myIcon unset, and both scale methods then do nothing.
  if (transform().childCount() > 0) myIcon = transform().GetChild(0);
}

void PressedBtn::OnPressed() {
  if (Transform* icon = myIcon.get()) icon->localScale = {1.2f, 1.2f, 1.2f};
}

void PressedBtn::OnClick() {
  if (Transform* icon = myIcon.get()) icon->localScale = Vector3::one();
}

void PressedBtn::OnPointerDown(const PointerEventData&) { OnPressed(); }
void PressedBtn::OnPointerEnter(const PointerEventData&) { OnPressed(); }
void PressedBtn::OnPointerExit(const PointerEventData&) { OnClick(); }

void PressedBtn::Describe(TypeBuilder<PressedBtn>& t) {
  t.Operation("OnPressed", &PressedBtn::OnPressed);
  t.Operation("OnClick", &PressedBtn::OnClick);
}

}  // namespace velmora
