#pragma once
#include "engine/math/Vector3.h"

namespace velmora {

// A half-line from origin along direction; direction is a unit vector when a camera or
// physics query makes it.
struct Ray {
  Vector3 origin;
  Vector3 direction;

  constexpr Ray() = default;
  constexpr Ray(Vector3 o, Vector3 d) : origin(o), direction(d) {}
  // The point `distance` world units along the ray.
  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace velmora
