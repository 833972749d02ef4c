#pragma once
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace velmora {

// Fingers, mouse and keys driven by code: tests and the autoplay bot. Each call queues an
// event that the next input step applies, in call order, as if a device had sent it
// between two frames. Positions are pixels with the origin at the bottom-left corner.
// A press and a release queued for the same frame show on two frames (see Input).
class ScriptedInput {
 public:
  static void Touch(int fingerId, Vector2 position);
  static void Move(int fingerId, Vector2 position);
  static void Release(int fingerId);
  static void Cancel(int fingerId);
  // A finger down and up: Began in the next frame, Ended in the one after.
  static void Tap(int fingerId, Vector2 position);

  static void MouseMove(Vector2 position);
  static void MouseDown(int button = 0);
  static void MouseUp(int button = 0);
  // Moves there, presses and releases (down next frame, up the frame after).
  static void Click(Vector2 position, int button = 0);

  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  // Down and up: GetKeyDown in the next frame, GetKeyUp in the one after.
  static void PressKey(KeyCode key);

  // A gamepad: a button down or up, a press (down next frame, up the frame after), an axis
  // moved to `value` (-1..1, sticks' y up; triggers 0..1), the pad unplugged.
  static void PadButton(InputEvent::PAD_BUTTON button, bool down);
  static void PressPadButton(InputEvent::PAD_BUTTON button);
  static void PadAxis(InputEvent::PAD_AXIS axis, float value);
  static void PadRemoved();

  // The window loses focus (alt-tab, minimise): everything held is let go.
  static void LeaveWindow();

  // Everything queued since the last call, oldest first.
  static std::vector<InputEvent> TakeQueued();
  static void Clear();
};

}  // namespace velmora
