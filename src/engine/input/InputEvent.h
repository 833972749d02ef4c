#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"

namespace velmora {

// A raw device event, from SDL or from ScriptedInput, waiting for the next input step.
struct InputEvent {
  enum class Kind : uint8_t {
    TouchDown, TouchMove, TouchUp, TouchCancel,
    MouseMove, MouseDown, MouseUp,
    KeyDown, KeyUp,
    ReleaseAll,  // the window lost focus or was minimised: nothing stays held
    PadButtonDown, PadButtonUp,  // id: a PAD_BUTTON
    PadAxis,                     // id: a PAD_AXIS, position.x: -1..1 (sticks' y up), 0..1 (triggers)
    PadRemoved,                  // the last gamepad was unplugged: its buttons and sticks let go
  };
  // A gamepad in the common layout (face buttons by place: a south, b east, x west, y north).
  enum class PAD_BUTTON : uint8_t {
    a, b, x, y, back, start, left_shoulder, right_shoulder, dpad_up, dpad_down, dpad_left, dpad_right, count
  };
  enum class PAD_AXIS : uint8_t { left_x, left_y, right_x, right_y, trigger_left, trigger_right, count };
  Kind kind = Kind::MouseMove;
  int id = 0;            // finger id, mouse button (0 left, 1 right, 2 middle), KeyCode, pad button or axis
  Vector2 position;      // pixels, origin bottom-left
  bool hasPosition = false;
};

}  // namespace velmora
