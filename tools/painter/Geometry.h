#pragma once
#include <algorithm>
#include <cmath>

namespace painter {

constexpr float kPi = 3.14159265358979f;

// A point or offset in a sprite's design space (y down, as image rows run).
struct V2 {
  float x = 0, y = 0;
  constexpr V2() = default;
  constexpr V2(float x_, float y_) : x(x_), y(y_) {}
  constexpr V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
  constexpr V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
  constexpr V2 operator*(float s) const { return {x * s, y * s}; }
  constexpr V2 operator-() const { return {-x, -y}; }
};

inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
inline float Length(V2 a) { return std::sqrt(Dot(a, a)); }
inline V2 Rotate(V2 p, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}
// Direction at `degrees` clockwise from the top (12 o'clock) on a y-down image.
inline V2 Polar(float degrees, float radius) {
  float a = degrees * kPi / 180.0f;
  return {std::sin(a) * radius, -std::cos(a) * radius};
}
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Smooth(float e0, float e1, float v) {
  float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

}  // namespace painter
