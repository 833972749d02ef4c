/*
 * Follows one press at a time: pressedBy_ carries the finger id or kMouse from one Update to the
 * next, and only that pointer can finish the click. Touches are handled before the mouse, so a
 * finger that begins inside wins when both press in one frame.
 */
#include "engine/platform/OverlayButton.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace velmora {

namespace {
// Input counts pixels from the bottom-left corner; overlays from the top-left.
bool Inside(const OverlayRect& r, Vector2 inputPosition) {
  // On a screen 1080 pixels high, an input y of 1000 becomes an overlay y of 80.
  return r.Contains(inputPosition.x, static_cast<float>(Screen::height) - inputPosition.y);
}
}  // namespace

float OverlayButton::Size() { return std::max(44.0f * Screen::scale, 0.08f * static_cast<float>(Screen::height)); }

OverlayRect OverlayButton::TopRight(float widthInSizes) {
  const float size = Size(), margin = 0.03f * static_cast<float>(Screen::height);
  const float width = widthInSizes * size;
  return {static_cast<float>(Screen::width) - margin - width, margin, width, size};
}

bool OverlayButton::Update(bool live) {
  if (!live) {
    pressedBy_ = kNone;
    return false;
  }
  bool clicked = false;
  // A free button or one held by the mouse has no finger to lose; otherwise the holder must turn
  // up among this frame's touches.
  bool holderSeen = pressedBy_ == kNone || pressedBy_ == kMouse;
  for (const Touch& t : Input::touches()) {
    holderSeen |= t.fingerId == pressedBy_;
    if (t.phase == TouchPhase::Began && pressedBy_ == kNone && Inside(rect, t.position)) pressedBy_ = t.fingerId;
    if (t.fingerId != pressedBy_) continue;
    if (t.phase == TouchPhase::Ended) {
      clicked = Inside(rect, t.position);
      pressedBy_ = kNone;
    } else if (t.phase == TouchPhase::Canceled) {
      pressedBy_ = kNone;
    }
  }
  if (!holderSeen) pressedBy_ = kNone;  // the finger went without an end (input was reset)
  if (Input::mousePresent()) {
    Vector3 m = Input::mousePosition();
    Vector2 at{m.x, m.y};
    if (Input::GetMouseButtonDown(0) && pressedBy_ == kNone && Inside(rect, at)) pressedBy_ = kMouse;
    if (pressedBy_ == kMouse && Input::GetMouseButtonUp(0)) {
      // Keeps a click that a touch completed earlier in this call.
      clicked = clicked || Inside(rect, at);
      pressedBy_ = kNone;
    }
  }
  return clicked;
}

}  // namespace velmora
