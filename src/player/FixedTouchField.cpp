#include "player/FixedTouchField.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace velmora {

void FixedTouchField::OnPointerDown(const PointerEventData& eventData) {
  Pressed = true;
  PointerId = eventData.pointerId;
  PointerOld = eventData.position;
}

void FixedTouchField::OnPointerUp(const PointerEventData&) { Pressed = false; }

void FixedTouchField::Update() {
  if (!Pressed) {
    TouchDist = Vector2::zero();
    return;
  }
  // The pointer id indexes the current touch list; anything else (the mouse's -1, a finger
  // whose index has gone) follows the mouse pointer.
  Vector2 p;
  if (PointerId >= 0 && PointerId < Input::touchCount()) {
    p = Input::GetTouch(PointerId).position;
  } else {
    Vector3 mouse = Input::mousePosition();
    p = Vector2(mouse.x, mouse.y);
  }
  TouchDist = p - PointerOld;
  PointerOld = p;
}

}  // namespace velmora
