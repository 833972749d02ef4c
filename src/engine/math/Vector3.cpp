/*
 * Steps and turns vectors by limited amounts. RotateTowards treats direction and length
 * separately: a Quaternion turns the unit direction while Mathf::MoveTowards changes the length.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Quaternion.h"

namespace velmora {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  Vector3 delta = target - current;
  float dist = delta.magnitude();
  // The zero test keeps the division below valid even when maxDistanceDelta is negative.
  if (dist <= maxDistanceDelta || dist == 0.0f) return target;
  return current + delta / dist * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can carry the cosine just outside -1..1, where acos gives NaN.
  float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  float fromMag = current.magnitude();
  float toMag = target.magnitude();
  // A vector this short has no reliable direction to turn, so it is moved in a straight line
  // instead.
  if (fromMag < 1e-6f || toMag < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);

  Vector3 fromDir = current / fromMag;
  Vector3 toDir = target / toMag;
  float cosAngle = Mathf::Clamp(Dot(fromDir, toDir), -1.0f, 1.0f);
  float angle = std::acos(cosAngle);
  // Going from length 2 to 5 with a limit of 1 gives 3, however far the direction turns.
  float newMag = Mathf::MoveTowards(fromMag, toMag, maxMagnitudeDelta);
  // Within reach the target's direction is used as it is, so repeated calls settle on it without
  // rounding drift.
  if (angle <= maxRadiansDelta) return toDir * newMag;

  Vector3 axis = Cross(fromDir, toDir);
  if (axis.sqrMagnitude() < 1e-12f) {
    // Opposite directions: any perpendicular axis is a shortest arc; prefer turning about up.
    axis = Cross(fromDir, Vector3::up());
    if (axis.sqrMagnitude() < 1e-12f) axis = Cross(fromDir, Vector3::right());
  }
  Quaternion turn = Quaternion::AngleAxis(maxRadiansDelta * Mathf::Rad2Deg, axis.normalized());
  return (turn * fromDir).normalized() * newMag;
}

}  // namespace velmora
