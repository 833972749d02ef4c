// Level 3 as the program loads it, played by code that kills what wakes: the stops, the boss's
// entrance at the gate, the fight on the loop at the fight's speed, and after the death the
// bridge, the rest of the ring and the fall into the laboratory that wins the level.
#include <gtest/gtest.h>


#include "bosses/BossController.h"
#include "bosses/BossHealthController.h"
#include "enemies/EnemyBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "level/EndgameGUIController.h"
#include "level/GameController.h"
#include "levelcontent/PerfectShotFixture.h"
#include "scene/GameSceneFixture.h"

using namespace velmora;
using namespace velmora::test;
using MOVEMENT = GameController::MOVEMENT_STATE;
using BOSS = BossController::BOSS_STATE;

namespace {

// Every awake enemy dies the frame it wakes, wherever it is.
using LevelThreeTest = PerfectShotFixture;

TEST_F(LevelThreeTest, TheBossComesInAtTheGateIsFoughtOnTheLoopAndItsDeathOpensTheWayDown) {
  ASSERT_TRUE(engine.LoadSceneImmediately(3));
  auto* gc = engine.FindObjectOfType<GameController>();
  ASSERT_NE(gc, nullptr);
  GameObject* player = engine.FindWithTag("Player");
  GameObject* bossObject = engine.Find("/Boss");
  GameObject* reCenter = engine.Find("/ReCenterCanvas");
  ASSERT_TRUE(player && bossObject && reCenter);
  EXPECT_FALSE(bossObject->activeSelf()) << "the boss waits in the flood for its entrance";
  const float rideSpeed = gc->speed;

  ASSERT_TRUE(RunUntil([&] { return !player->activeSelf(); }, 90)) << "the gate's volume hands over to the entrance";
  EXPECT_EQ(gc->movementState, MOVEMENT::shoot);
  EXPECT_GT(Vector3::Distance(player->transform.position(), engine.Find("/Path/Stop2_Pumphouse")->transform.position()), 10);
  ASSERT_TRUE(RunUntil([&] { return player->activeSelf(); }, 10)) << "the entrance hands the ride back";
  auto* boss = bossObject->GetComponent<BossController>();
  EXPECT_EQ(boss->state, BOSS::idle) << "told to start by the hand-over";
  EXPECT_EQ(gc->movementState, MOVEMENT::move);
  EXPECT_FLOAT_EQ(gc->speed, boss->speedWhileBossBattle);
  EXPECT_NEAR(bossObject->transform.position().y, 0, 1e-3f) << "risen onto its island";
  EXPECT_TRUE(reCenter->activeSelf());

  ASSERT_TRUE(RunUntil([&] { return gc->movementState == MOVEMENT::loop; }, 30)) << "the ride starts circling";
  // Body shots whenever the body can be hit, one a fire interval, until the boss dies.
  auto* pool = bossObject->GetComponent<BossHealthController>();
  auto* body = bossObject->GetComponent<Collider>();
  double nextShot = 0;
  ASSERT_TRUE(RunUntil([&] {
    if (body->enabled() && engine.time.time >= nextShot) {
      bossObject->SendMessage("ReceiveDamage", 1);
      nextShot = engine.time.time + 0.25;
    }
    return boss->state == BOSS::dead;
  }, 200));
  EXPECT_LE(pool->health, 0);
  EXPECT_EQ(gc->movementState, MOVEMENT::shoot);
  EXPECT_FLOAT_EQ(gc->speed, rideSpeed);
  EXPECT_FALSE(reCenter->activeSelf());

  auto* bridge = engine.Find("/Environment/BridgeHinge")->GetComponent<Animator>();
  ASSERT_TRUE(RunUntil([&] { return bridge->IsInState("lowered"); }, 6));
  ASSERT_TRUE(RunUntil([&] { return gc->movementState == MOVEMENT::move; }, 3));
  // Over the bridge to the shaft, down it, and caught: the level is won.
  ASSERT_TRUE(RunUntil([&] { return gc->movementState == MOVEMENT::ended; }, 60));
  EXPECT_LT(player->transform.position().y, -8) << "won by the fall's catch";
  EXPECT_TRUE(player->GetComponent<Rigidbody>()->isKinematic);
  EXPECT_TRUE(gc->endgameGUIController->winPanel->activeInHierarchy());
  for (const auto& line : engine.log.lines()) EXPECT_NE(line.level, Log::Level::Error) << line.text;
}

}  // namespace
