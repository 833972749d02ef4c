#pragma once

namespace velmora {

struct PointerEventData;

// Mixed into a UI component that follows a pressed pointer as it moves (a slider): the
// event system calls OnDrag on the object that took the press, each frame the pointer moves.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

}  // namespace velmora
