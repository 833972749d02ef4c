#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// Removes its object a fixed time after the object's first frame (effects, spent projectiles).
class DestroyAfterSeconds : public Component {
 public:
  static constexpr const char* kTypeName = "DestroyAfterSeconds";

  float lifespan = 3;  // seconds from the first frame to removal

  void Start() override;

  static void Describe(TypeBuilder<DestroyAfterSeconds>& t);
};

}  // namespace velmora
