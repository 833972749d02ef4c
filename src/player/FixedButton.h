#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// An on-screen button area that reports whether it is held.
class FixedButton : public Component {
 public:
  static constexpr const char* kTypeName = "FixedButton";

  bool Pressed = false;  // from a press on the area until that pointer is released

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;

};

}  // namespace velmora
