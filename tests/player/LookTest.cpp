// The look: drags turn the body and tilt the camera, within limits, frozen by canRotate and
// re-seeded after scripted turns.
#include "LookFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

struct DragCase {
  const char* name;
  float sensitivity;
  Vector2 drag;  // pixels in one frame
  float yaw;     // expected body turn, degrees (right positive)
  float pitch;   // expected camera tilt, degrees (down positive)
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DragTest : public LookFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, ADragTurnsTheBodyAndTiltsTheCameraBySensitivityDegreesPerPixel) {
  const DragCase& c = GetParam();
  fps->m_MouseLook.XSensitivity = c.sensitivity;
  fps->m_MouseLook.YSensitivity = c.sensitivity;
  FingerDown();
  FingerDrag(c.drag);
  EXPECT_NEAR(YawOf(player->transform.localRotation), c.yaw, 1e-3f);
  EXPECT_NEAR(PitchOf(player->transform.localRotation), 0, 1e-3f);  // the body never pitches
  EXPECT_NEAR(PitchOf(camera->localRotation), c.pitch, 1e-3f);
  EXPECT_NEAR(YawOf(camera->localRotation), 0, 1e-3f);
  FingerDrag({0, 0});  // the finger stays: nothing more turns
  EXPECT_NEAR(YawOf(player->transform.localRotation), c.yaw, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         ::testing::Values(DragCase{"right10AtTwo", 2, {10, 0}, 20, 0},
                                           DragCase{"left10AtTwo", 2, {-10, 0}, -20, 0},
                                           DragCase{"right10AtHalf", 0.5f, {10, 0}, 5, 0},
                                           DragCase{"up10AtTwoLooksUp", 2, {0, 10}, 0, -20},
                                           DragCase{"diagonal", 1, {12, -8}, 12, 8}),
                         [](const ::testing::TestParamInfo<DragCase>& i) { return std::string(i.param.name); });

TEST_F(LookFixture, TheTurnFollowsTheFingerWhateverTheFrameRate) {
  FingerDown();
  // 10 pixels as one step or as five small ones over longer frames: the same turn.
  for (int i = 0; i < 5; ++i) {
    ScriptedInput::Move(0, fingerAt + Vector2(2, 0));
    fingerAt = fingerAt + Vector2(2, 0);
    engine.Tick(0.1f);
  }
  Frame(2);
  EXPECT_NEAR(YawOf(player->transform.localRotation), 20, 1e-3f);
}

// A look held through the pause (Escape, or a second finger on the pause button, while the
// first still drags): the paused view does not turn, and the resumed one does not jump.
TEST_F(LookFixture, ADragHeldThroughThePauseTurnsNothingUntilTheGameRunsAgain) {
  FingerDown();
  FingerDrag({10, 0});
  const float yaw = YawOf(player->transform.localRotation);
  EXPECT_NEAR(yaw, 20, 1e-3f);
  engine.time.timeScale = 0;  // what the pause does
  FingerDrag({150, 0});
  EXPECT_NEAR(YawOf(player->transform.localRotation), yaw, 1e-3f) << "turned under the pause panel";
  engine.time.timeScale = 1;
  Frame(3);
  EXPECT_NEAR(YawOf(player->transform.localRotation), yaw, 1e-3f) << "no jump on resuming";
  FingerDrag({5, 0});
  EXPECT_NEAR(YawOf(player->transform.localRotation), yaw + 10, 1e-3f) << "the held drag goes on";
}

TEST_F(LookFixture, ASensitivityThatIsNotFiniteTurnsNothingAndSpoilsNothing) {
  FingerDown();
  fps->m_MouseLook.XSensitivity = std::nanf("");
  FingerDrag({10, 0});
  fps->m_MouseLook.XSensitivity = 2;
  FingerDrag({10, 0});
  EXPECT_NEAR(YawOf(player->transform.localRotation), 20, 1e-3f) << "only the finite drag turned";
  EXPECT_FALSE(std::isnan(camera->localRotation.w));
}

struct ClampCase {
  const char* name;
  bool clamp;
  float minimumX, maximumX;
};
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class ClampTest : public LookFixture, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampTest, TheTiltStopsAtItsLimitsAndComesBackAtOnce) {
  const ClampCase& c = GetParam();
  MouseLook& look = fps->m_MouseLook;
  look.clampVerticalRotation = c.clamp;
  look.MinimumX = c.minimumX;
  look.MaximumX = c.maximumX;
  FingerDown();

  FingerDrag({0, 60});  // 120 degrees up
  if (!c.clamp) {
    // Unclamped the camera goes over the top: its forward now points backward and up.
    EXPECT_LT((camera->localRotation * Vector3::forward()).z, 0);
    return;
  }
  EXPECT_NEAR(PitchOf(camera->localRotation), c.minimumX, 1e-2f);
  FingerDrag({0, 30});  // further up: no effect
  EXPECT_NEAR(PitchOf(camera->localRotation), c.minimumX, 1e-2f);
  FingerDrag({0, -5});  // down 10 degrees: tilts back at once
  EXPECT_NEAR(PitchOf(camera->localRotation), c.minimumX + 10, 1e-2f);
  for (int i = 0; i < 3; ++i) FingerDrag({0, -40});  // far down, 80 degrees a frame
  EXPECT_NEAR(PitchOf(camera->localRotation), c.maximumX, 1e-2f);
  // The camera's rotation stays a rotation, not a scaling one.
  Quaternion q = camera->localRotation;
  EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Limits, ClampTest,
                         ::testing::Values(ClampCase{"defaults", true, -90, 90}, ClampCase{"narrow", true, -30, 45},
                                           ClampCase{"off", false, -90, 90}),
                         [](const ::testing::TestParamInfo<ClampCase>& i) { return std::string(i.param.name); });

TEST_F(LookFixture, WhileCanRotateIsFalseDraggingChangesNothingAndReInitContinuesFromTheScriptedTurn) {
  FingerDown();
  FingerDrag({5, 0});
  ASSERT_NEAR(YawOf(player->transform.localRotation), 10, 1e-3f);

  fps->canRotate = false;
  FingerDrag({10, 10});
  EXPECT_NEAR(YawOf(player->transform.localRotation), 10, 1e-3f);
  EXPECT_NEAR(PitchOf(camera->localRotation), 0, 1e-3f);
  EXPECT_NEAR(YawOf(fps->m_MouseLook.m_CharacterTargetRot), 10, 1e-3f);  // targets keep their values

  // A scripted turn, then the look is re-seeded from it.
  player->transform.localRotation = Quaternion::Euler(0, 90, 0);
  camera->localRotation = Quaternion::identity();
  fps->ReInitMouseLook();
  fps->canRotate = true;
  FingerDrag({10, 0});
  EXPECT_NEAR(YawOf(player->transform.localRotation), 110, 1e-3f);
}

TEST_F(LookFixture, WithoutReInitTheLookSnapsBackToItsOldTargets) {
  FingerDown();
  player->transform.localRotation = Quaternion::Euler(0, 90, 0);
  Frame();
  EXPECT_NEAR(YawOf(player->transform.localRotation), 0, 1e-3f);
}

TEST_F(LookFixture, SmoothingEasesTowardTheTarget) {
  fps->m_MouseLook.smooth = true;
  fps->m_MouseLook.smoothTime = 5;
  FingerDown();
  ScriptedInput::Move(0, fingerAt + Vector2(30, 0));  // 60 degrees
  Frame(3);  // the field measures, the relay hands it over, the look takes its first step
  float first = YawOf(player->transform.localRotation);
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 30);
  Frame(90);
  EXPECT_NEAR(YawOf(player->transform.localRotation), 60, 0.05f);
}

TEST_F(LookFixture, TheRigidBodyCharacterKindFeedsNothing) {
  relay->characterType = VirtualInputController::CHARACTER_TYPE::rigidbody;
  FingerDown();
  FingerDrag({10, 0});
  EXPECT_NEAR(YawOf(player->transform.localRotation), 0, 1e-3f);
  EXPECT_EQ(relay->fps.get(), nullptr);
}

}  // namespace
