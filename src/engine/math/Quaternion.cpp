#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/SameBits.h"

namespace velmora {

// The axis may have any length, as it is normalised first. Quaternions hold half the angle: 90
// degrees about up gives (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// AngleAxis about an axis of unit length, which normalising would leave as it is.
static Quaternion AboutUnitAxis(float degrees, Vector3 axis) {
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // z first, then x, then y: q = qy * qx * qz.
  return AboutUnitAxis(yDeg, Vector3::up()) * AboutUnitAxis(xDeg, Vector3::right()) *
         AboutUnitAxis(zDeg, Vector3::forward());
}

HalfAngle HalfAngle::Of(float degrees) {
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  return {std::sin(half), std::cos(half)};
}

Quaternion Quaternion::Euler(HalfAngle x, HalfAngle y, HalfAngle z) {
  // A turn about x alone (y and z exactly +0 degrees, as most joints swing): the products
  // below come to (sin, +0, +0, cos) of x's half angle whenever neither is 0 or NaN. The
  // other terms are all signed zeros added to those two or to each other, and with round
  // to nearest they sum to +0 whatever their signs.
  if (SameBits(y, HalfAngle{}) && SameBits(z, HalfAngle{}) && x.s != 0 && x.c != 0 && x.s == x.s && x.c == x.c)
    return {x.s, 0.0f, 0.0f, x.c};
  // AboutUnitAxis with the trigonometry done: the products by the axes' 0 and 1 stay, as
  // they decide the zeros' signs.
  Vector3 up = Vector3::up(), right = Vector3::right(), forward = Vector3::forward();
  Quaternion qy{up.x * y.s, up.y * y.s, up.z * y.s, y.c};
  Quaternion qx{right.x * x.s, right.y * x.s, right.z * x.s, x.c};
  Quaternion qz{forward.x * z.s, forward.y * z.s, forward.z * z.s, z.c};
  return qy * qx * qz;
}

// Expects unit vectors at right angles to each other. Each branch takes the root for a component
// that is not small, so the divisor s stays well away from zero. For a half-turn about y the trace
// is -1 and m11 is largest, so s = 4, y = 1 and w = 0.
static Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  // Columns of the rotation matrix are right, up, forward.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-12f) {
    // Looking along up: keep a right vector that varies smoothly with the forward vector.
    r = Vector3::Cross(std::fabs(f.z) < 0.9f ? Vector3::forward() : Vector3::right(), f);
    // For forward (0, 1, 0) the cross product is (-1, 0, 0) and for (0, -1, 0) it is (1, 0, 0);
    // the flip makes both (-1, 0, 0).
    if (f.y < 0) r = -r;
  }
  r = r.normalized();
  // Up is rebuilt from the other two, so the caller's up need not be perpendicular to forward.
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosom = Dot(a, b);
  if (cosom < 0) {  // take the shorter arc
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float k0, k1;
  // For nearly equal rotations sinom approaches zero and the division below would break down, so
  // plain linear weights are used; the final normalisation restores unit length.
  if (cosom > 0.9999f) {
    k0 = 1 - t;
    k1 = t;
  } else {
    float omega = std::acos(Mathf::Clamp(cosom, -1.0f, 1.0f));
    float sinom = std::sin(omega);
    k0 = std::sin((1 - t) * omega) / sinom;
    k1 = std::sin(t * omega) / sinom;
  }
  return Quaternion{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1,
                    a.w * k0 + b.w * k1}
      .normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The dot product is the cosine of half the angle between the rotations, hence the doubling
  // below: 0.7071 gives 45, then 90 degrees.
  float d = std::fabs(Dot(a.normalized(), b.normalized()));
  // Rotations less than about 0.16 degrees apart count as equal. RotateTowards relies on this
  // exact 0 to avoid dividing by a tiny angle.
  if (d > 1.0f - 1e-6f) return 0.0f;
  return 2.0f * std::acos(Mathf::Clamp(d, 0.0f, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; a limit beyond the angle is held at 1, so
  // the turn never overshoots.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity();
  Vector3 axis = Vector3::Cross(a, b);
  float angle = Vector3::Angle(a, b);
  // Parallel vectors have no usable cross product. The same direction needs no turn; opposite ones
  // need a half-turn about some perpendicular, taken from up, or from right when a itself lies
  // along up.
  if (axis.sqrMagnitude() < 1e-12f) {
    if (Vector3::Dot(a, b) > 0) return identity();
    axis = Vector3::Cross(a, Vector3::up());
    if (axis.sqrMagnitude() < 1e-12f) axis = Vector3::Cross(a, Vector3::right());
  }
  return AngleAxis(angle, axis);
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

// fmod keeps the sign, so -90 becomes 270. Values just under 360 snap to 0, so that a tiny
// negative rounding error does not read as almost a full turn.
static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0;
  return r;
}

// Works out only the matrix entries it needs; m12 is minus the sine of the x angle.
Vector3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  // Rounding can push the sine slightly past 1, for which asin would return NaN.
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {  // gimbal lock: fold z into y
    // With x at 90 degrees up or down, the entries used above are all near zero and only a
    // combination of y and z is determined, so z is set to 0 and y carries the whole turn.
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

}  // namespace velmora
