#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// The bottom of a fall that ends a level: the player's body, dropped to physics by a
// waypoint, stops here and the level is won.
class FallEndLevel : public Component {
 public:
  static constexpr const char* kTypeName = "FallEndLevel";
  static void Describe(TypeBuilder<FallEndLevel>&) {}

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace velmora
