#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeOf.h"

namespace velmora {

// Spins its object about its own z axis at a steady 15 degrees per second of game time.
class JustRotate : public Component {
 public:
  static constexpr const char* kTypeName = "JustRotate";
  static constexpr float DEGREES_PER_SECOND = 15;

  void Update() override;
};

}  // namespace velmora
