/*
 * Builds shapes as closures that return a signed distance for a point. Primitives hold their own
 * numbers, and the combinators wrap other shapes and adjust the point or the distance. Everything
 * is captured by value, so a shape stays usable after its inputs are gone, and the work happens at
 * each evaluation.
 */
#include "Sdf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace painter::sdf {

Shape Circle(V2 c, float r) {
  return [=](V2 p) { return Length(p - c) - r; };
}

Shape Ellipse(V2 c, V2 r) {
  return [=](V2 p) {
    V2 q{(p.x - c.x) / r.x, (p.y - c.y) / r.y};
    float k = Length(q);
    // The edge is exact but distances elsewhere are scaled by the smaller radius: with radii 4 and
    // 2, a point 8 along x gives 2 where the true distance is 4.
    return (k - 1) * std::min(r.x, r.y);
  };
}

Shape Box(V2 c, V2 half, float radius) {
  return [=](V2 p) {
    // q is measured from the corner of the box shrunk by radius. With half (10, 5), radius 0 and a
    // point (13, 9) from the centre, q is (3, 4) and the distance 5.
    V2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Shape Segment(V2 a, V2 b, float r) {
  return [=](V2 p) {
    V2 pa = p - a, ba = b - a;
    // Clamping keeps the nearest point between the ends, which makes them round. a and b must
    // differ, or this divides by zero.
    float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Length(pa - ba * h) - r;
  };
}

Shape Polygon(std::vector<V2> v) {
  return [v = std::move(v)](V2 p) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    // j starts at the last vertex to close the polygon. There must be at least one point, and
    // neighbours must differ because e is divided by its squared length.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      V2 e = v[j] - v[i], w = p - v[i];
      V2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
      d = std::min(d, Dot(b, b));
      // Each edge crossed by a sideways ray flips the sign, so an odd count means inside. Pairing
      // >= with < counts a shared vertex once.
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Shape Ring(V2 c, float r, float t) {
  return [=](V2 p) { return std::fabs(Length(p - c) - r) - t * 0.5f; };
}

Shape Arc(V2 c, float r, float t, float fromDeg, float toDeg) {
  return [=](V2 p) {
    V2 q = p - c;
    // Angle clockwise from 12 o'clock, in [0, 360).
    float a = std::atan2(q.x, -q.y) * 180.0f / kPi;
    // Adding 720 keeps fmod's input positive for ordinary angles. For an arc from 300 to 420, a
    // point at 30 gives 450, then 90, which is within the span of 120.
    float rel = std::fmod(a - fromDeg + 720.0f, 360.0f);
    float span = toDeg - fromDeg;
    if (rel <= span) return std::fabs(Length(q) - r) - t * 0.5f;
    V2 e0 = c + Polar(fromDeg, r), e1 = c + Polar(toDeg, r);
    return std::min(Length(p - e0), Length(p - e1)) - t * 0.5f;
  };
}

Shape Star(V2 c, float outer, float inner, int n, float rotationDeg) {
  std::vector<V2> pts;
  for (int i = 0; i < n * 2; ++i) {
    // Tips and notches alternate every 180 / n degrees: five tips make ten points 36 degrees
    // apart.
    float deg = rotationDeg + 180.0f * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back(c + Polar(deg, i % 2 == 0 ? outer : inner));
  }
  return Polygon(std::move(pts));
}

Shape Union(Shape a, Shape b) {
  return [=](V2 p) { return std::min(a(p), b(p)); };
}

Shape Union(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](V2 p) {
    // An empty list stays at this huge distance and so covers nothing.
    float d = std::numeric_limits<float>::max();
    for (const Shape& s : shapes) d = std::min(d, s(p));
    return d;
  };
}

Shape Intersect(Shape a, Shape b) {
  return [=](V2 p) { return std::max(a(p), b(p)); };
}

Shape Subtract(Shape a, Shape b) {
  return [=](V2 p) { return std::max(a(p), -b(p)); };
}

Shape Grow(Shape a, float by) {
  return [=](V2 p) { return a(p) - by; };
}

Shape Outline(Shape a, float t) {
  return [=](V2 p) { return std::fabs(a(p)) - t * 0.5f; };
}

Shape Translate(Shape a, V2 by) {
  return [=](V2 p) { return a(p - by); };
}

Shape Turn(Shape a, V2 pivot, float degrees) {
  // The sample point is turned the opposite way, which makes the shape itself appear turned by
  // degrees.
  float rad = -degrees * kPi / 180.0f;
  return [=](V2 p) { return a(pivot + Rotate(p - pivot, rad)); };
}

}  // namespace painter::sdf
