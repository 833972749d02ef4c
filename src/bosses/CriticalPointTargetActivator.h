#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// On the object that groups a boss's weak points (its direct children): each time the group
// is enabled (an attack exposing it) every point is shown again, hit or not.
class CriticalPointTargetActivator : public Component {
 public:
  static constexpr const char* kTypeName = "CriticalPointTargetActivator";

  void OnEnable() override;

 private:
  void ActivateChildPoints();
};

}  // namespace velmora
