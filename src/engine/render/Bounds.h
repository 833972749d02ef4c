#pragma once
#include <algorithm>

#include "engine/math/Vector3.h"

namespace velmora {

// An axis-aligned box in world units: what a renderer occupies, for visibility tests.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size along each axis

  static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Distance from p to the nearest point of the box; 0 inside.
  float DistanceTo(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    Vector3 d{std::max({lo.x - p.x, 0.0f, p.x - hi.x}), std::max({lo.y - p.y, 0.0f, p.y - hi.y}),
              std::max({lo.z - p.z, 0.0f, p.z - hi.z})};
    return d.magnitude();
  }
  // Grows the box to take in p.
  void Encapsulate(Vector3 p) {
    Vector3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = FromMinMax(lo, hi);
  }
};

}  // namespace velmora
