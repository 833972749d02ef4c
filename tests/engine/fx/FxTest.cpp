/*
 * Drives camera shake and vibration through a real Engine and checks what can be seen from
 * outside. The shake fixture puts the shaker on a camera that is a child of the player and a pose
 * recorder on the player, so a test can compare the pose seen during Update with the one left
 * after the tick. The vibration test reads a static journal, which outlives the engines it
 * creates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/fx/CameraShaker.h"
#include "engine/fx/FxComponents.h"
#include "engine/fx/FxService.h"
#include "engine/fx/Vibration.h"

using namespace velmora;

namespace {

constexpr float kDt = 1 / 30.f;

// Records the camera pose that game code sees in its Update.
struct PoseWatcher : Component {
  Transform* camera = nullptr;
  std::vector<Vector3> seen;
  void Update() override { seen.push_back(camera->localPosition); }
};

class ShakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFxComponents();
    FxService::Install(engine);
    GameObject* player = engine.CreateGameObject("Player");
    camera = engine.CreateGameObject("Main Camera", &player->transform);
    camera->transform.localPosition = rest;
    camera->transform.localRotation = restRotation;
    shaker = camera->AddComponent<CameraShaker>();
    watcher = player->AddComponent<PoseWatcher>();
    watcher->camera = &camera->transform;
  }
  // Adding 0.5 before the cast rounds to the nearest whole tick, so 0.2 s gives 6 ticks even if
  // the float quotient lands just under 6.
  void RunFor(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) engine.Tick(kDt);
  }

  Engine engine;
  // A rest pose away from zero and identity, so a shaker that merely reset the transform would
  // fail the comparisons.
  const Vector3 rest{0.1f, 0.8f, -0.2f};
  const Quaternion restRotation = Quaternion::Euler(10, 20, 0);
  GameObject* camera = nullptr;
  CameraShaker* shaker = nullptr;
  PoseWatcher* watcher = nullptr;
};

TEST_F(ShakeTest, ShakesWhileItRunsAndReturnsExactlyToTheRestPose) {
  ASSERT_EQ(CameraShaker::Instance(), shaker);
  shaker->ShakeOnce(4, 4, 0.1f, 1);
  std::vector<Vector3> shaken;
  float maxTurn = 0;
  for (int i = 0; i < 30; ++i) {  // 1 s of the 1.1 s shake
    engine.Tick(kDt);
    shaken.push_back(camera->transform.localPosition);
    maxTurn = std::max(maxTurn, Quaternion::Angle(camera->transform.localRotation, restRotation));
  }
  int moved = 0;
  // Each bool adds 0 or 1; of the 29 frames compared, at least 21 must be off the rest pose.
  for (size_t i = 1; i < shaken.size(); ++i) moved += (shaken[i] - rest).magnitude() > 1e-3f;
  EXPECT_GT(moved, 20) << "the offset is there in most frames";
  EXPECT_GT(maxTurn, 0.5f);
  for (size_t i = 2; i < shaken.size(); ++i)
    EXPECT_LT((shaken[i] - shaken[i - 1]).magnitude(), 0.25f) << "smooth noise, not a jitter, at frame " << i;
  for (const Vector3& p : watcher->seen) EXPECT_EQ(p, rest) << "game code only ever sees the rest pose";

  // 30 ticks and these 6 make 1.2 s, past the 1.1 s shake.
  RunFor(0.2f);
  EXPECT_EQ(shaker->activeShakes(), 0u);
  EXPECT_EQ(camera->transform.localPosition, rest);
  EXPECT_EQ(camera->transform.localRotation, restRotation);
}

TEST_F(ShakeTest, APausedGameHoldsItsShake) {
  shaker->ShakeOnce(3, 5, 0.1f, 1);
  RunFor(0.3f);
  Vector3 held = camera->transform.localPosition;
  engine.time.timeScale = 0;
  // 3 s is longer than the whole shake, so one that ran on unscaled time would have ended here.
  RunFor(3);
  EXPECT_EQ(camera->transform.localPosition, held);
  EXPECT_EQ(shaker->activeShakes(), 1u);
  engine.time.timeScale = 1;
  RunFor(1);
  EXPECT_EQ(camera->transform.localPosition, rest);
}

TEST_F(ShakeTest, SwitchingTheShakerOffRestoresTheRestPoseAtOnce) {
  shaker->ShakeOnce(3, 5, 0, 2);
  RunFor(0.2f);
  ASSERT_NE(camera->transform.localPosition, rest);
  // No tick runs before the checks, so SetEnabled itself must restore the pose and clear the
  // instance.
  shaker->SetEnabled(false);
  EXPECT_EQ(camera->transform.localPosition, rest);
  EXPECT_EQ(CameraShaker::Instance(), nullptr);
}

TEST(Vibration, JournalsEveryRequestWithOrWithoutADevice) {
  Vibration::ClearJournal();
  Vibration::Vibrate(250);  // no engine at all
  {
    Engine headless;
    // A time other than 0 shows that journal entry 1 was stamped from this engine's clock.
    headless.time.time = 2;
    Vibration::Vibrate();  // an engine without the service
    FxService::Install(headless);
    Vibration::Vibrate(100);
  }
  {
    // Windowed: SDL is asked for a rumble device; CI machines have none.
    EngineOptions windowed;
    windowed.headless = false;
    Engine e(windowed);
    FxService* fx = FxService::Install(e);
    Vibration::Vibrate(300);
    // Compared with what the service reports, so the test holds with or without a rumble device.
    EXPECT_EQ(Vibration::journal().back().rumbled, fx->hasRumble());
  }
  ASSERT_EQ(Vibration::journal().size(), 4u);
  EXPECT_EQ(Vibration::journal()[0].durationMs, 250);
  EXPECT_EQ(Vibration::journal()[1].durationMs, Vibration::DEFAULT_DURATION_MS);
  EXPECT_EQ(Vibration::journal()[1].time, 2);
  EXPECT_FALSE(Vibration::journal()[2].rumbled);
}

}  // namespace
