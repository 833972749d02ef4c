#pragma once
#include "engine/math/Vector2.h"

namespace velmora {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during this frame.
struct Touch {
  int fingerId = 0;       // small id, stable while the finger stays down; the lowest free one is reused
  Vector2 position;       // pixels, origin at the bottom-left corner of the screen
  Vector2 deltaPosition;  // pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace velmora
