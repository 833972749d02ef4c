#pragma once
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace velmora {

// A plane: the points p with Dot(normal, p) + distance == 0. normal is a unit vector.
struct Plane {
  Vector3 normal;
  float distance = 0;

  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
};

// The six planes that bound what a camera sees, normals pointing inward, in the order
// left, right, bottom, top, near, far.
struct Frustum {
  std::array<Plane, 6> planes;

  bool Contains(Vector3 p) const {
    for (const Plane& pl : planes)
      if (pl.GetDistanceToPoint(p) < 0) return false;
    return true;
  }
  // Conservative: a box that straddles two side planes outside a corner counts as inside,
  // which only errs toward "visible".
  bool Intersects(const Bounds& b) const {
    for (const Plane& pl : planes)
      if (Outside(pl, b)) return false;
    return true;
  }
  // The same answer; `firstPlane` (0 to 5) is tried first and becomes the plane that ruled
  // the box out, because a box out of view is most often out past the same plane next frame.
  bool Intersects(const Bounds& b, uint8_t& firstPlane) const {
    if (Outside(planes[firstPlane], b)) return false;
    for (uint8_t i = 0; i < planes.size(); ++i)
      if (i != firstPlane && Outside(planes[i], b)) {
        firstPlane = i;
        return false;
      }
    return true;
  }
  static bool Outside(const Plane& pl, const Bounds& b) {
    float r = std::fabs(pl.normal.x) * b.extents.x + std::fabs(pl.normal.y) * b.extents.y +
              std::fabs(pl.normal.z) * b.extents.z;
    return pl.GetDistanceToPoint(b.center) < -r;
  }
};

// A frustum's planes side by side (six of eight lanes used), to test a box against four
// planes at a time with the same sums, in the same order, as Frustum::Outside does for each.
struct alignas(16) FrustumLanes {
  float nx[8], ny[8], nz[8];  // the normals
  float ax[8], ay[8], az[8];  // their absolute values
  float d[8];                 // the distances
  explicit FrustumLanes(const Frustum& f);
  // Frustum::Intersects(b, firstPlane), bit for bit, firstPlane's new value included.
  bool Intersects(const Bounds& b, uint8_t& firstPlane) const;
};

}  // namespace velmora
