#pragma once
#include "engine/core/Engine.h"
#include "engine/math/Vector2.h"

namespace velmora {

// A screen area that measures how far the finger holding it moved since the previous frame.
// On desktop the mouse (pointer -1) drives it the same way, and a gamepad's right stick adds a
// drag of its own, so the look (and its saved sensitivity) turns the view alike for all three.
class FixedTouchField : public Component {
 public:
  static constexpr const char* kTypeName = "FixedTouchField";

  Vector2 TouchDist;   // pixels moved by the holding finger since the previous frame, plus the stick's
  Vector2 PointerOld;  // pixels, the finger's position in the previous frame
  bool Pressed = false;

  void Update() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  // A field hidden under a holding finger (a sequence hides the HUD) never hears the release:
  // the hold ends with the hiding, or the view would follow a mouse that holds nothing.
  void OnDisable() override;

  // The drag that a stick held at `stick` (-1..1 an axis) stands for over `dt` seconds.
  static Vector2 StickPixels(Vector2 stick, float dt, float screenHeight);


 protected:
  int PointerId = 0;  // pointer id of the press
};

}  // namespace velmora
