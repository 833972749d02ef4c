/*
 * Describes the box's size as a field and reports it, still unscaled, as a collider shape.
 */
#include "engine/physics/BoxCollider.h"

namespace velmora {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  DescribeCollider(t);
  t.Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::KIND::box;
  s.size = size;
  return s;
}

}  // namespace velmora
