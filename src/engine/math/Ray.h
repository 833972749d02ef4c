#pragma once
#include "engine/math/Vector3.h"

namespace velmora {

// A half-line from `origin` along `direction` (world units). Queries normalise the
// direction themselves, so a ray built from any non-zero vector works.
struct Ray {
  Vector3 origin;
  Vector3 direction;

  // The point `distance` units along the ray (along the direction as given).
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace velmora
