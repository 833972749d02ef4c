// Camera projections against values worked by hand: 60 degree vertical field of view on a
// 1280x720 screen, so at distance 10 the view is 2*10*tan(30) = 11.547 high and
// 11.547 * 16/9 = 20.528 wide.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "RenderFixture.h"
#include "engine/math/SameBits.h"
#include "engine/render/CameraMatrices.h"
#include "engine/render/RenderMath.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Checks a camera's conversions between world, screen and viewport space, the frustum it culls
// with, and the choice of the main camera. Expected results are either worked by hand from the two
// constants below or computed a second, plainer way in the test, such as planes tested one by one
// or rebuilt from the matrices. Projections read the size held in Screen, which is shared state,
// so a test that writes it changes the answers of the cameras that exist at that moment.
constexpr float kHalfHeightAt10 = 5.773503f;  // 10 * tan(30 degrees)
// 16/9 is the aspect of 1280x720, which makes this 10.264; it stops being the edge of the view
// once a test changes the screen's shape.
constexpr float kHalfWidthAt10 = kHalfHeightAt10 * 16.0f / 9.0f;

// Uses EXPECT rather than ASSERT, so a table loop goes on and reports each row that is off, named
// by `what`. The tolerance is absolute and shared by x, y and z, even where x and y are pixels and
// z is a distance.
void ExpectNear(Vector3 got, Vector3 want, float tolerance, const char* what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

class CameraTest : public RenderFixture {};

}  // namespace

TEST_F(CameraTest, WorldToScreenPointMatchesHandWorkedValues) {
  struct Case {
    const char* what;
    Vector3 cameraPosition;
    float cameraYaw;  // degrees about y
    Vector3 world;
    Vector3 screen;  // pixels from the bottom-left, z = distance along forward
  };
  // The row at twice the distance: at 20 the half height is 11.547, so a point 5.7735 up is half
  // way to the top edge, 360 + 0.5 * 360 = 540. The last row: the point is 10 along +x from the
  // camera and 10.264 along -z, which is its right, so it lands on the right edge at depth 10.
  const Case cases[] = {
      {"straight ahead is the centre", {0, 0, 0}, 0, {0, 0, 10}, {640, 360, 10}},
      {"top-right corner", {0, 0, 0}, 0, {kHalfWidthAt10, kHalfHeightAt10, 10}, {1280, 720, 10}},
      {"bottom-left corner", {0, 0, 0}, 0, {-kHalfWidthAt10, -kHalfHeightAt10, 10}, {0, 0, 10}},
      {"halfway up at twice the distance", {0, 0, 0}, 0, {0, kHalfHeightAt10, 20}, {640, 540, 20}},
      {"behind the camera has negative depth", {0, 0, 0}, 0, {0, 0, -5}, {640, 360, -5}},
      // Turned to look along +x, its right is -z.
      {"moved and turned camera", {1, 2, 3}, 90, {11, 2, 3 - kHalfWidthAt10}, {1280, 360, 10}},
  };
  for (const Case& c : cases) {
    Camera* cam = MakeCamera(c.cameraPosition, Quaternion::Euler(0, c.cameraYaw, 0));
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.05f, c.what);
    engine.Destroy(cam->gameObject);
    // Steps the engine after Destroy so that the rows' cameras do not pile up.
    Frame();
  }
}

TEST_F(CameraTest, ViewportAndScreenPointsGoBackToTheWorld) {
  Camera* cam = MakeCamera({0, 0, 0});
  // The view has no width or height at distance 0, so the point falls on the camera itself.
  ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 0}), {0, 0, 0}, 1e-5f, "the view's centre at distance 0 is the camera");
  ExpectNear(cam->ViewportToWorldPoint({1, 1, 10}), {kHalfWidthAt10, kHalfHeightAt10, 10}, 1e-3f, "corner at 10");
  // Viewport x = 0 is one half width to the left, and at 20 the half width is 2 * 10.264; y = 0.5
  // is the middle, hence 0.
  ExpectNear(cam->ViewportToWorldPoint({0, 0.5f, 20}), {-2 * kHalfWidthAt10, 0, 20}, 1e-3f, "left edge at 20");

  // Off the origin and turned about all three axes, so a wrong order of rotation and translation
  // shows; the pose above would hide it.
  cam->transform().localPosition = {3, -1, 2};
  cam->transform().localRotation = Quaternion::Euler(20, -35, 5);
  // The round trip works because the forward conversion keeps the depth in z; without it a screen
  // position would stand for a whole ray. The third point is only 0.71 from the camera, to try
  // small depths too.
  for (Vector3 p : {Vector3{4, 0, 9}, Vector3{-2, 3, 30}, Vector3{3.5f, -1, 2.5f}}) {
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 1e-3f, "screen round trip");
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 1e-3f, "viewport round trip");
  }

  Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(centre.direction, cam->transform().forward(), 1e-5f, "the centre ray runs along forward");
  ExpectNear(centre.origin, cam->transform().position() + cam->transform().forward() * cam->nearClipPlane, 1e-5f,
             "from the near plane");
  Ray corner = cam->ScreenPointToRay({1280, 720, 0});
  Vector3 onCorner = cam->WorldToScreenPoint(corner.GetPoint(50));
  // Only x and y are compared. The 50 is measured along the slanted ray from the near plane, so
  // the depth there is about 32 and not 50.
  EXPECT_NEAR(onCorner.x, 1280, 0.05f) << "a point along the corner ray stays on the corner";
  EXPECT_NEAR(onCorner.y, 720, 0.05f);
}

TEST_F(CameraTest, FrustumKeepsWhatTheViewportShows) {
  Camera* cam = MakeCamera({1, 2, -3}, Quaternion::Euler(10, 30, 0));
  Frustum f = cam->CalculateFrustum();
  struct Case {
    Vector3 viewport;
    bool inside;
  };
  // The points sit just inside or outside a limit: 0.02 and 0.98 against -0.02 and 1.02 across the
  // view, 0.11 against 0.05 at the near plane, 199 against 201 at the far one. They are placed by
  // ViewportToWorldPoint, so culling is held to the same projection that the conversions use.
  const Case cases[] = {
      {{0.5f, 0.5f, 5}, true},     {{0.02f, 0.98f, 1}, true},    {{0.98f, 0.02f, 150}, true},
      {{0.5f, 0.5f, 0.11f}, true}, {{0.5f, 0.5f, 199}, true},    {{-0.02f, 0.5f, 10}, false},
      {{0.5f, 1.02f, 10}, false},  {{0.5f, 0.5f, 0.05f}, false}, {{0.5f, 0.5f, 201}, false},
      {{0.5f, 0.5f, -10}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.Contains(cam->ViewportToWorldPoint(c.viewport)), c.inside)
        << c.viewport.x << ", " << c.viewport.y << " at " << c.viewport.z;
}

TEST_F(CameraTest, TheFrustumsPlanesSideBySideJudgeEveryBoxAsThePlanesOneByOne) {
  // Boxes all round two cameras, touching planes exactly, and odd values (signed zeros, an
  // infinite or NaN coordinate): the answer and the plane remembered must match bit for bit.
  const Frustum frusta[] = {MakeCamera({1, 2, -3}, Quaternion::Euler(10, 30, 0))->CalculateFrustum(),
                            MakeCamera({0, 0, 0}, Quaternion::Euler(0, 180, 0))->CalculateFrustum()};
  // A fixed seed repeats the same draws on each run, so a failing box can be found again.
  std::mt19937 random(5);
  std::uniform_real_distribution<float> coord(-250, 250), size(0, 40);
  std::vector<Bounds> boxes;
  // Braced initialisers are evaluated left to right, which keeps the order of the draws fixed;
  // plain function arguments would not.
  for (int i = 0; i < 3000; ++i) boxes.push_back({{coord(random), coord(random), coord(random)}, {size(random), size(random), size(random)}});
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  boxes.push_back({{-0.0f, 0, -0.0f}, {-0.0f, 0, 0}});
  boxes.push_back({{0, 0, 0}, {inf, 1, 1}});
  boxes.push_back({{nan, 0, 10}, {1, 1, 1}});
  boxes.push_back({{0, -inf, 10}, {1, 1, 1}});
  // A box of no size at the foot of each plane's normal, where rounding alone decides the side.
  // Both frusta add theirs before the checks begin, so each is also tried against the other's
  // points.
  for (const Frustum& f : frusta)
    for (const Plane& p : f.planes) boxes.push_back({p.normal * -p.distance, {}});  // on the plane
  int outside = 0;
  for (const Frustum& f : frusta) {
    const FrustumLanes lanes(f);
    for (const Bounds& b : boxes)
      for (uint8_t first = 0; first < 6; ++first) {
        // Each version gets its own copy of the starting plane, because the call can overwrite it
        // with the plane it remembers. All six starts are tried, since a box outside several
        // planes can be rejected by a different one depending on where the search begins.
        uint8_t one = first, side = first;
        const bool seen = f.Intersects(b, one);
        // ASSERT stops at the first mismatch instead of printing thousands.
        ASSERT_EQ(lanes.Intersects(b, side), seen) << b.center.x << " " << b.center.y << " " << b.center.z;
        ASSERT_EQ(side, one) << b.center.x << " " << b.center.y << " " << b.center.z;
        outside += !seen;
      }
  }
  // Guards the comparison itself: if the boxes were all seen or all rejected, two versions that
  // give one constant answer would agree as well.
  EXPECT_GT(outside, 0);
  EXPECT_LT(outside, 2 * 6 * static_cast<int>(boxes.size()));
}

TEST_F(CameraTest, TheFrustumFollowsEverythingItIsMadeFrom) {
  // Each step changes one thing the planes depend on; asked again, the camera must give
  // the planes worked out afresh, never the ones it kept from before.
  GameObject* rig = engine.CreateGameObject("Rig");
  Camera* cam = MakeCamera({0, 1, 0});
  cam->transform().SetParent(&rig->transform, false);
  // Goes through the matrices on each call and so reflects the camera, its parent and the screen
  // as they are now.
  auto fresh = [&] { return FrustumFromMatrix(ProjectionMatrix(*cam) * ViewMatrix(*cam)); };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps add up and are not undone, so each row starts from the state the rows above it left.
  const Step steps[] = {
      {"its own position", [&] { cam->transform().localPosition.x = 3; }},
      {"its own rotation", [&] { cam->transform().localRotation = Quaternion::Euler(0, 20, 0); }},
      {"its parent moved", [&] { rig->transform.localPosition = {0, 0, 5}; }},
      {"its parent turned", [&] { rig->transform.localRotation = Quaternion::Euler(15, 0, 0); }},
      {"the field of view", [&] { cam->fieldOfView = 45; }},
      {"the near plane", [&] { cam->nearClipPlane = 0.5f; }},
      {"the far plane", [&] { cam->farClipPlane = 80; }},
      {"the screen's width", [&] { Screen::width = 800; }},
      {"the screen's height", [&] { Screen::height = 800; }},
  };
  // Asks once before the first change, so that there are already planes to go stale.
  Frustum before = cam->CalculateFrustum();
  for (const Step& s : steps) {
    s.change();
    const Frustum now = cam->CalculateFrustum();
    EXPECT_TRUE(SameBits(now, fresh())) << s.what;
    // Gives the check above its force: if a step left the planes as they were, a stale answer
    // would pass it.
    EXPECT_FALSE(SameBits(now, before)) << s.what << " changes the planes";
    before = now;
  }
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
  Camera* cam = MakeCamera({0, 0, 0});
  Screen::width = 720;
  Screen::height = 1280;  // a phone held upright
  // The vertical field of view stays at 60 degrees, so the half height at 10 is still 5.7735 and
  // the half width becomes 5.7735 * 9/16 = 3.248.
  Vector3 corner = cam->WorldToScreenPoint({kHalfHeightAt10 * 9.0f / 16.0f, kHalfHeightAt10, 10});
  Screen::width = 1280;
  Screen::height = 720;
  ExpectNear(corner, {720, 1280, 10}, 0.05f, "portrait corner");
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera({0, 0, 0}, Quaternion::identity(), "Untagged");
  Camera* tagged = MakeCamera({0, 0, 0}, Quaternion::identity(), "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  // The tagged camera stays enabled here; only its object is inactive, which is enough to fall
  // back to the untagged one.
  tagged->gameObject->SetActive(false);
  EXPECT_EQ(Camera::main(), first) << "a camera on an inactive object is not main";
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Made active again first, so that the pending destruction is the only thing left that can rule
  // it out.
  tagged->gameObject->SetActive(true);
  engine.Destroy(tagged->gameObject);
  EXPECT_EQ(Camera::main(), nullptr) << "one being destroyed is skipped at once";
}
