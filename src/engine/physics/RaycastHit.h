#pragma once
#include "engine/math/Vector3.h"

namespace velmora {

class Collider;
class GameObject;
class Transform;

// What a ray struck. `gameObject` and `transform` are those of the Rigidbody the collider
// belongs to, or the collider's own when it has none (so a shot at a body's child part
// reaches the body).
struct RaycastHit {
  Vector3 point;                   // world point on the surface
  Vector3 normal;                  // unit surface normal at the point, facing the ray
  float distance = 0;              // from the ray's origin, world units
  Collider* collider = nullptr;    // the struck collider itself
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
};

}  // namespace velmora
