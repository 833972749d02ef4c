#pragma once
#include "engine/physics/Collider.h"

namespace velmora {

// A capsule centred on `center` along one local axis. The height runs end to end, caps
// included; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "CapsuleCollider";
  static void Describe(TypeBuilder<CapsuleCollider>& t);

  float radius = 0.5f;  // local units, before scale (the larger of the two cross axes)
  float height = 2;     // local units, before scale (the axis' own)
  int direction = 1;    // axis: 0 x, 1 y, 2 z

  ColliderShape shape() const override;
};

}  // namespace velmora
