#pragma once
#include "engine/math/Vector2.h"

namespace velmora {

class GameObject;

// One pointer (a finger, or the mouse as pointer -1) as the UI event system sees it.
// Positions are screen pixels with the origin at the bottom-left corner.
struct PointerEventData {
  int pointerId = -1;                    // touch fingerId, or -1 for the mouse
  Vector2 position;                      // where the pointer is now
  Vector2 delta;                         // moved since the previous frame
  Vector2 pressPosition;                 // where the current press began
  GameObject* pointerPress = nullptr;    // the object that took the press, while pressed
  GameObject* pointerEnter = nullptr;    // the object the pointer is over (entered)
  GameObject* hitObject = nullptr;       // the topmost raycast graphic under the pointer
  bool dragging = false;                 // pressed and moved since the press
};

}  // namespace velmora
