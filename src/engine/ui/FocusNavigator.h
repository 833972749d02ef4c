#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace velmora {

class Engine;
class Selectable;

// Walking the interface without a pointer: the arrow keys (and a gamepad's d-pad and left
// stick, which stand for them) move a focus among the controls that a tap could press now,
// to the nearest one that way; Return (a gamepad's a) presses the focused control as a tap
// would, and left and right step a focused slider. The focus shows as a ring, drawn only
// once the player has walked with the keys; a pointer press hides it again, so a player of
// the mouse or of a touch screen never sees it.
class FocusNavigator {
 public:
  explicit FocusNavigator(Engine& e) : engine_(e) {}

  // After the pointers' events of the frame.
  void Step();
  // Windowed: the ring round the focused control, over the canvases.
  void Paint() const;

  Selectable* focused() const { return focused_.get(); }
  bool ringShown() const { return ringShown_ && focused_; }

  static constexpr int kPaintOrder = 150;  // after the canvases (100), under the platform's screens

 private:
  bool Reachable(const Selectable* s) const;
  Selectable* First() const;
  Selectable* Nearest(Vector2 direction) const;
  void Press(Selectable& s);

  Engine& engine_;
  Ref<Selectable> focused_;
  bool ringShown_ = false;
};

}  // namespace velmora
