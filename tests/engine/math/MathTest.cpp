// Vectors and rotations against values worked out by hand, in the left-handed y-up frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SameBits.h"
#include "engine/math/Vector3.h"

using namespace velmora;

namespace {
// An absolute tolerance meant for values around 1; checks on angles in degrees pass wider ones.
constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 a, Vector3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
// q and -q are the same rotation, and their dot product is -1, so the sign is dropped before
// comparing with 1.
void ExpectSameRotation(Quaternion a, Quaternion b) {
  EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, kEps);
}
}  // namespace

TEST(Rotation, FrameConventions) {
  // Turning right is a positive turn about y; a positive turn about x tilts the view down.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
  // Euler applies z, then x, then y: yaw 90 after pitch 90 still points down.
  ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down());
  // Pitch takes up to forward, then yaw takes forward to right. With yaw first, up would stay put
  // and pitch would leave it at forward.
  ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::up(), Vector3::right());
  // Composition is parent * child: the child's turn happens in the parent's frame.
  Quaternion parent = Quaternion::Euler(0, 90, 0), child = Quaternion::Euler(90, 0, 0);
  // The right-hand factor acts first: child takes forward to down, and the parent's yaw leaves
  // down alone. child * parent would give right instead.
  ExpectNear((parent * child) * Vector3::forward(), Vector3::down());
  ExpectNear((parent * child) * Vector3::up(), Vector3::right());
}

TEST(Rotation, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 45, 0}, {10, 200, 15}, {350, 10, 5}, {0, 270, 0}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    // Different angle triples can describe one rotation, so the rotations are compared and not the
    // angles.
    ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q);
    Vector3 back = q.eulerAngles();
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0.0f);
      // 360 itself is excluded: a tiny negative angle plus 360 rounds to 360 in float and would
      // fail here.
      EXPECT_LT(a, 360.0f);
    }
  }
  ExpectNear(Quaternion::Euler(-30, -90, 0).eulerAngles(), {330, 270, 0}, 1e-2f);
}

TEST(Rotation, EulerFromKeptHalfAnglesHasTheSameBits) {
  // Signed zeros, whole and odd turns, tiny and huge angles, and values a NaN comes out of.
  std::vector<float> angles = {0.0f, -0.0f, 1e-30f, -1e-30f, 90, -90, 180, -180, 360, -720, 6, 8, -75,
                               1e7f, -3.4e38f, INFINITY, NAN};
  for (int i = 0; i < 200; ++i) angles.push_back(-400.0f + 4.037f * static_cast<float>(i));
  EXPECT_TRUE(SameBits(HalfAngle{}, HalfAngle::Of(0)));
  for (size_t i = 0; i < angles.size(); ++i) {
    float x = angles[i], y = angles[(i * 7 + 3) % angles.size()], z = angles[(i * 13 + 5) % angles.size()];
    // Every angle also turns alone about x, and beside a -0 that is not the +0 of no turn.
    for (Vector3 e : {Vector3{x, y, z}, Vector3{x, 0, 0}, Vector3{x, -0.0f, 0}, Vector3{x, 0, -0.0f}}) {
      Quaternion kept = Quaternion::Euler(HalfAngle::Of(e.x), HalfAngle::Of(e.y), HalfAngle::Of(e.z));
      EXPECT_TRUE(SameBits(kept, Quaternion::Euler(e.x, e.y, e.z))) << e.x << " " << e.y << " " << e.z;
    }
  }
}

TEST(Rotation, LookRotationCorners) {
  ExpectSameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0));
  ExpectSameRotation(Quaternion::LookRotation({0, 0, -1}), Quaternion::Euler(0, 180, 0));
  ExpectNear(Quaternion::LookRotation({0, -1, 1}) * Vector3::forward(), Vector3(0, -1, 1).normalized());
  // A zero direction has nothing to look along and gives identity.
  ExpectSameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  // Straight up: forward still points where asked, with some stable up.
  Quaternion up = Quaternion::LookRotation(Vector3::up());
  ExpectNear(up * Vector3::forward(), Vector3::up());
  // A NaN in one component makes the whole sum NaN, so one check covers all four.
  EXPECT_FALSE(std::isnan(up.x + up.y + up.z + up.w));
}

TEST(Rotation, SlerpRotateTowardsAndAngle) {
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, a), 0, 1e-3f);
  // Yaw 270 is the same turn as yaw -90, hence 90 and not 270.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Euler(0, 270, 0)), 90, 1e-3f) << "the short way round";
  struct Case { float t; float expectedYaw; };
  // t is clamped to 0..1, so -1 stays at the start and 2 stops at the end.
  for (Case c : {Case{0.5f, 45}, Case{-1, 0}, Case{2, 90}, Case{1, 90}})
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, c.t)), c.expectedYaw, 1e-2f) << c.t;
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(b, Quaternion::RotateTowards(a, b, 500)), 0, 1e-2f) << "no overshoot";
  // Opposite rotations: slerp still lands half way by angle.
  Quaternion back = Quaternion::Euler(0, 180, 0);
  // At 180 degrees both ways round are equally short, so only the angle is checked and not the
  // direction taken.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, back, 0.5f)), 90, 1e-2f);
}

TEST(Vectors, MoveTowardsAndRotateTowards) {
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3});
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), {0, 0, 10});
  // Start and target coincide, so the distance is 0 and must not be divided by.
  ExpectNear(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 1), {1, 1, 1});
  // The third argument limits the turn in radians, the fourth the change in length: an eighth of a
  // circle from z towards x ends midway between them.
  ExpectNear(Vector3::RotateTowards({0, 0, 1}, {1, 0, 0}, Mathf::PI / 4, 0),
             Vector3(1, 0, 1).normalized());
  // No turn is allowed, but the length may grow by 1 towards 3, giving 2.
  ExpectNear(Vector3::RotateTowards({0, 0, 1}, {0, 0, 3}, 0, 1), {0, 0, 2});
  // 10 radians is more than the quarter turn needed, so the direction stops at the target; the
  // length stays 2 because its limit is 0.
  ExpectNear(Vector3::RotateTowards({0, 0, 2}, {1, 0, 0}, 10, 0), {2, 0, 0});
  Vector3 opposite = Vector3::RotateTowards({0, 0, 1}, {0, 0, -1}, Mathf::PI / 2, 0);
  // Opposite vectors fix no single turning axis, so only the length and the lost z are checked,
  // not where x and y end up.
  EXPECT_NEAR(opposite.magnitude(), 1, kEps);
  EXPECT_NEAR(opposite.z, 0, kEps) << "opposite vectors turn a quarter about some perpendicular";
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90, 1e-3f);
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), {1, 0, 0}), 0) << "zero vector has no angle";
  ExpectNear(Vector3::zero().normalized(), Vector3::zero());
}

TEST(Scalars, ClampLerpRound) {
  // Unclamped, 1.5 would give 15, and the -1 below would give -10.
  EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_EQ(Mathf::Lerp(0, 10, -1), 0);
  EXPECT_EQ(Mathf::MoveTowards(0, 5, 2), 2);
  // 4 + 2 would pass the target, so the step stops at 5.
  EXPECT_EQ(Mathf::MoveTowards(4, 5, 2), 5);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
  // Adding a half and truncating would give 3 here; rounding 3.5 gives 4 either way.
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2) << "halves round to even";
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
}
