#pragma once
#include "engine/physics/Collider.h"

namespace velmora {

// A sphere centred on `center`; a non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "SphereCollider";
  static void Describe(TypeBuilder<SphereCollider>& t);

  float radius = 0.5f;  // local units, before scale

  ColliderShape shape() const override;
};

}  // namespace velmora
