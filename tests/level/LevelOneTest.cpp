// Level 1 as the program loads it: the ride leaves the first waypoint, reaches the first stop
// and holds there.
#include <gtest/gtest.h>

#include "engine/anim/AnimationService.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "level/GameController.h"
#include "player/FirstPersonController.h"
#include "player/FixedTouchField.h"
#include "player/VirtualInputController.h"
#include "scene/GameSceneFixture.h"

using namespace velmora;
using namespace velmora::test;
using STATE = GameController::MOVEMENT_STATE;

namespace {

// Level 1 with the services the ride and its stops need, and no more.
class LevelOneTest : public SceneFixture {
 protected:
  LevelOneTest() {
    InstallLevelServices(engine);
  }
};

TEST_F(LevelOneTest, TheRideGoesFromTheStartToTheFirstStopAndHolds) {
  ASSERT_TRUE(LoadScene(1));
  auto* gc = engine.FindObjectOfType<GameController>();
  ASSERT_NE(gc, nullptr);
  GameObject* player = engine.FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  GameObject* stop = engine.Find("/Path/Stop1_Courtyard");
  ASSERT_NE(stop, nullptr);
  // The HUD's drag area feeds the player's look; its bar shows the progress.
  auto* touchField = player->GetComponent<VirtualInputController>()->TouchField.get();
  ASSERT_NE(touchField, nullptr);
  EXPECT_EQ(touchField->gameObject, engine.Find("/HUD/TouchField"));
  ASSERT_TRUE(gc->progressFill);

  double arrivedAt = -1;
  while (engine.time.time < 20) {
    Frame();
    if (arrivedAt < 0 && gc->movementState == STATE::shoot) arrivedAt = engine.time.time;
  }
  ASSERT_GT(arrivedAt, 0) << "never stopped";
  // 20 units at 2.2 units per second, less the half unit of arrival.
  EXPECT_NEAR(arrivedAt, (20 - 0.5) / 2.2, 0.2);
  EXPECT_EQ(gc->movementState, STATE::shoot);
  EXPECT_EQ(gc->destPoint, 3);
  EXPECT_EQ(gc->waypointsReached, 2);
  EXPECT_FLOAT_EQ(gc->progressFill->fillAmount, 2 / (gc->totalWaypoints - 1));
  EXPECT_LT(Vector3::Distance(player->transform.position(), stop->transform.position()), 0.5f);
  // Looking on along the path, the camera level with the street.
  GameObject* next = engine.Find("/Path/CourtyardExit");
  Vector3 ahead = (next->transform.position() - player->transform.position()).normalized();
  EXPECT_GT(Vector3::Dot(player->transform.forward(), ahead), 0.999f);
  auto* fps = player->GetComponent<FirstPersonController>();
  ASSERT_TRUE(fps->m_Camera);
  EXPECT_EQ(fps->m_Camera->gameObject->transform.parent(), &player->transform);
  for (const auto& line : engine.log.lines()) EXPECT_NE(line.level, Log::Level::Error) << line.text;
}

TEST_F(LevelOneTest, ARevivePutsTheHudsBannerUpForAMoment) {
  AnimationService::Install(engine);
  ASSERT_TRUE(LoadScene(1));
  auto* gc = engine.FindObjectOfType<GameController>();
  ASSERT_NE(gc, nullptr);
  GameObject* banner = engine.Find("/HUD/ReviveBanner/Banner");
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(gc->reviveAnimator) << "the level wires the HUD's banner to its GameController";
  Frame(30);
  EXPECT_FALSE(banner->activeInHierarchy());
  gc->LoseGame();
  Frame();
  gc->gameObject->SendMessage("Revive");
  Frame(10);
  EXPECT_TRUE(banner->activeInHierarchy()) << "the banner pops up on the revive";
  Frame(90);
  EXPECT_FALSE(banner->activeInHierarchy()) << "and goes again";
}

}  // namespace
