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
  };
  Kind kind = Kind::MouseMove;
  int id = 0;            // finger id, mouse button (0 left, 1 right, 2 middle) or KeyCode
  Vector2 position;      // pixels, origin bottom-left
  bool hasPosition = false;
};

}  // namespace velmora
