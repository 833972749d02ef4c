/*
 * Registers the sphere's radius beside the shared collider fields and reports it, still unscaled,
 * as a sphere shape.
 */
#include "engine/physics/SphereCollider.h"

namespace velmora {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  DescribeCollider(t);
  t.Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::KIND::sphere;
  s.radius = radius;
  return s;
}

}  // namespace velmora
