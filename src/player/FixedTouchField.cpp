#include "player/FixedTouchField.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerEventData.h"

namespace velmora {

void FixedTouchField::OnPointerDown(const PointerEventData& eventData) {
  Pressed = true;
  PointerId = eventData.pointerId;
  PointerOld = eventData.position;
}

void FixedTouchField::OnPointerUp(const PointerEventData&) { Pressed = false; }

void FixedTouchField::OnDisable() {
  Pressed = false;
  TouchDist = Vector2::zero();
}

// The right stick turns the view as a drag of this many screen heights a second at full tilt;
// the square keeps small corrections fine.
constexpr float kStickScreenHeightsPerSecond = 1.1f;

Vector2 FixedTouchField::StickPixels(Vector2 stick, float dt, float screenHeight) {
  auto curve = [](float v) { return v * std::fabs(v); };
  float rate = kStickScreenHeightsPerSecond * screenHeight * dt;
  return {curve(stick.x) * rate, curve(stick.y) * rate};
}

void FixedTouchField::Update() {
  Vector2 stick = StickPixels(Input::padLook(), gameObject->engine().time.deltaTime, static_cast<float>(Screen::height));
  if (!Pressed) {
    TouchDist = stick;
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
  // A drag held through the pause turns nothing under the panel; it keeps following the
  // finger, so the view goes on from where it is once the game runs again.
  const bool paused = gameObject->engine().time.timeScale == 0;
  TouchDist = paused ? Vector2::zero() : p - PointerOld + stick;
  PointerOld = p;
}

}  // namespace velmora
