#pragma once
#include <cstdint>
#include <functional>

#include "Geometry.h"

namespace painter {

// Straight (not premultiplied) RGBA, each 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

// "#rrggbb" colours as designers write them, with an alpha.
constexpr Rgba Hex(uint32_t rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, a};
}
inline Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

// The colour of a fill at a design-space point.
using Paint = std::function<Rgba(V2)>;

inline Paint Solid(Rgba c) {
  return [c](V2) { return c; };
}
// From c0 at p0 to c1 at p1, constant across.
inline Paint Linear(V2 p0, Rgba c0, V2 p1, Rgba c1) {
  V2 d = p1 - p0;
  float len2 = Dot(d, d);
  return [=](V2 p) { return Mix(c0, c1, Clamp01(Dot(p - p0, d) / len2)); };
}
inline Paint Vertical(float y0, Rgba c0, float y1, Rgba c1) { return Linear({0, y0}, c0, {0, y1}, c1); }
// From c0 at the centre to c1 at the radius.
inline Paint Radial(V2 centre, float radius, Rgba c0, Rgba c1) {
  return [=](V2 p) { return Mix(c0, c1, Clamp01(Length(p - centre) / radius)); };
}

}  // namespace painter
