/*
 * Describes a capsule's fields to content and packs them into the plain shape value.
 */
#include "engine/physics/CapsuleCollider.h"

namespace velmora {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  DescribeCollider(t);
  t.Field("radius", &CapsuleCollider::radius);
  t.Field("height", &CapsuleCollider::height);
  t.Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::KIND::capsule;
  s.radius = radius;
  s.height = height;
  // An axis outside 0 to 2 falls back to y: 3 or -1 gives 1.
  s.direction = direction < 0 || direction > 2 ? 1 : direction;
  return s;
}

}  // namespace velmora
