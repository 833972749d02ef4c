#pragma once
#include "engine/math/Vector3.h"

namespace velmora {

// The sine and cosine of half an angle given in degrees: what a turn about an axis is made of.
// The default is the half angle of 0 degrees.
struct HalfAngle {
  float s = 0, c = 1;
  static HalfAngle Of(float degrees);
};

// A rotation as a unit quaternion. Composition is parent * child: (a * b) applies b first.
// Euler angles (degrees) apply z, then x, then y; a positive x rotation tilts the view down.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  // Euler from the half angles of its three angles, for callers that keep them: the same
  // bits as Euler(x, y, z) when each is HalfAngle::Of that angle.
  static Quaternion Euler(HalfAngle x, HalfAngle y, HalfAngle z);
  // Rotation whose forward (z) is `forward` and whose up is as close to `up` as possible.
  // A zero forward gives the identity; a forward parallel to up picks a stable sideways axis.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // Spherical interpolation along the shorter arc, t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from toward to by at most maxDegreesDelta.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  // Angle in degrees between two rotations (0 .. 180).
  static float Angle(Quaternion a, Quaternion b);
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  Quaternion normalized() const;
  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;

  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vector3 operator*(Vector3 v) const;
  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace velmora
