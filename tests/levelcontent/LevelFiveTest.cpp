// Level 5 as the program loads it, played by code that shoots like the bot: the stop among
// the specimen tanks, the final boss's entrance, and its four phases with their capsule
// waves, up to the win six seconds after its death.
#include <gtest/gtest.h>

#include <vector>

#include "bosses/CapsuleBehaviour.h"
#include "bosses/CriticalPoint.h"
#include "bosses/FinalBossController.h"
#include "level/EndgameGUIController.h"
#include "level/GameController.h"
#include "levelcontent/PerfectShotFixture.h"

using namespace velmora;
using namespace velmora::test;
using MOVEMENT = GameController::MOVEMENT_STATE;
using BOSS = FinalBossController::BOSS_STATE;

namespace {

// Besides the perfect shots at what wakes, a weak point that shows takes a hit every half
// second, and each capsule is noted on its first frame, before it has run a step.
class LevelFiveTest : public PerfectShotFixture {
 protected:
  LevelFiveTest() {
    beforeFrame = [this] {
      if (engine.time.time >= nextWeakPointShot_)
        if (std::vector<CriticalPoint*> points = engine.FindObjectsOfType<CriticalPoint>(); !points.empty()) {
          points.front()->gameObject->SendMessage("StaggerDamage", 1);
          nextWeakPointShot_ = engine.time.time + 0.5;
        }
      for (CapsuleBehaviour* c : engine.FindObjectsOfType<CapsuleBehaviour>())
        if (!c->started()) kinds.push_back(c->enemyInCapsule);
    };
  }
  std::vector<CapsuleBehaviour::ENEMY_IN_CAPSULE> kinds;  // of every capsule dropped, in order

 private:
  double nextWeakPointShot_ = 0;
};

TEST_F(LevelFiveTest, TheFinalBossComesInIsFoughtThroughItsFourWavesAndItsDeathWinsTheLevel) {
  ASSERT_TRUE(engine.LoadSceneImmediately(5));
  auto* gc = engine.FindObjectOfType<GameController>();
  auto* boss = engine.FindObjectOfType<FinalBossController>();
  GameObject* player = engine.FindWithTag("Player");
  GameObject* reCenter = engine.Find("/ReCenterCanvas");
  ASSERT_TRUE(gc && boss && player && reCenter);
  std::vector<EnemyBehaviour*> specimens;
  for (EnemyBehaviour* e : engine.FindObjectsOfType<EnemyBehaviour>())
    if (e->lastLevelEnemy) specimens.push_back(e);
  EXPECT_EQ(specimens.size(), 4u);

  ASSERT_TRUE(RunUntil([&] { return !player->activeSelf(); }, 90)) << "the gate's volume hands over to the entrance";
  EXPECT_EQ(boss->state, BOSS::idle);
  ASSERT_TRUE(RunUntil([&] { return player->activeSelf(); }, 10)) << "the entrance hands the ride back";
  EXPECT_TRUE(reCenter->activeSelf()) << "told to start by the hand-over";
  ASSERT_TRUE(RunUntil([&] { return boss->state == BOSS::moving; }, 4));

  ASSERT_TRUE(RunUntil([&] { return boss->state == BOSS::dead; }, 240));
  EXPECT_EQ(gc->movementState, MOVEMENT::shoot) << "held at the arena's stop through the fight";
  ASSERT_EQ(kinds.size(), 12u) << "three waves before the fourth phase's fatal stagger";
  using K = CapsuleBehaviour::ENEMY_IN_CAPSULE;
  for (size_t i = 0; i < 12; ++i) {
    if (i < 8) EXPECT_EQ(kinds[i], i < 4 ? K::zombie : K::robot) << i;
    else EXPECT_EQ(kinds[i], K::mutant) << i;
  }
  const double death = engine.time.time;
  ASSERT_TRUE(RunUntil([&] { return gc->movementState == MOVEMENT::ended; }, 7));
  EXPECT_NEAR(engine.time.time - death, 6, 0.1);
  EXPECT_TRUE(gc->endgameGUIController->winPanel->activeInHierarchy());
  for (EnemyBehaviour* e : specimens) {
    EXPECT_EQ(e->state, EnemyBehaviour::ENEMY_STATE::idle) << "asleep in its tank to the end";
    EXPECT_GT(e->health, 0);
  }
  for (const auto& line : engine.log.lines()) EXPECT_NE(line.level, Log::Level::Error) << line.text;
}

}  // namespace
