#pragma once
#include "engine/physics/Collider.h"

namespace velmora {

// A box centred on `center`, aligned with its object's axes.
class BoxCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "BoxCollider";
  static void Describe(TypeBuilder<BoxCollider>& t);

  Vector3 size = Vector3::one();  // edge lengths in local units, before scale

  ColliderShape shape() const override;
};

}  // namespace velmora
