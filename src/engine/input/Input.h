#pragma once
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace velmora {

// What the player's fingers, mouse and keys do this frame. Updated once per frame by
// InputService in the input step, so every reader of one frame sees the same state.
//
// A press and its release never land in the same frame, as on a real device: if both
// arrive between two frames (a scripted tap, a very quick click), the press shows this
// frame (touch Began, GetMouseButtonDown, GetKeyDown) and the release the next one
// (Ended, GetMouseButtonUp, GetKeyUp).
class Input {
 public:
  static int touchCount();
  // Precondition: 0 <= index < touchCount().
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // Pixels, origin bottom-left, z = 0. Stays where the mouse last was.
  static Vector3 mousePosition();
  // True once a mouse has reported a position (headless: once a script moved it).
  static bool mousePresent();
  // Buttons 0 left, 1 right, 2 middle; other values read false.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButtonUp(int button);    // went up this frame

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // GetKeyDown for the first caller of the frame only: a press that one shortcut used is not
  // seen again by another (the button it shows must not take the same press).
  static bool TakeKeyDown(KeyCode key);

  // A gamepad stands for the desktop's keys, so it presses what they press: a Return, b and
  // back Escape, x R, y E, start P, the shoulders C and Space, the right trigger Space, the
  // d-pad and the left stick the arrows. The right stick aims: padLook() is its position past
  // a dead zone, each axis -1..1 with y up.
  static Vector2 padLook();
  static KeyCode KeyForPadButton(InputEvent::PAD_BUTTON button);

  // True in the frame after the window lost focus or was minimised (everything held was let go).
  static bool windowLeft();

 private:
  friend class InputService;
  // Starts a new frame: ended touches go, the others turn Stationary, then the events
  // apply in order. Releases of presses made in this frame wait for the next one.
  static void ApplyFrame(const std::vector<InputEvent>& events);
  static void Reset();
};

}  // namespace velmora
