#pragma once
#include "engine/core/Engine.h"
#include "engine/math/Vector2.h"

namespace velmora {

// A screen area that measures how far the finger holding it moved since the previous frame.
// On desktop the mouse (pointer -1) drives it the same way.
class FixedTouchField : public Component {
 public:
  static constexpr const char* kTypeName = "FixedTouchField";

  Vector2 TouchDist;   // pixels moved by the holding finger since the previous frame; zero when not held
  Vector2 PointerOld;  // pixels, the finger's position in the previous frame
  bool Pressed = false;

  void Update() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;


 protected:
  int PointerId = 0;  // pointer id of the press
};

}  // namespace velmora
