/*
 * Turns pointer events into two flags, pointer down and pointer inside, from which CurrentTint
 * picks a colour when ApplyVisualState runs. The handlers change no visuals themselves, so a new
 * state shows at the next ApplyVisualState.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace velmora {

Color Selectable::CurrentTint() const {
  if (!interactable) return disabledColor;
  // Both flags are needed: sliding off a held control shows normalColor, and sliding back on shows
  // pressedColor again.
  if (pointerDown_ && pointerInside_) return pressedColor;
  return normalColor;
}

void Selectable::ApplyVisualState() {
  if (Graphic* g = targetGraphic.get()) g->tint = CurrentTint();
}

void Selectable::OnPointerDown(const PointerEventData&) { pointerDown_ = true; }
void Selectable::OnPointerUp(const PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(const PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(const PointerEventData&) { pointerInside_ = false; }

void Selectable::OnDisable() {
  // A panel closed under a finger must not come back looking pressed.
  pointerDown_ = pointerInside_ = false;
}

}  // namespace velmora
