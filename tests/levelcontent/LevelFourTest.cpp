// Level 4 as the program loads it, played by code that kills what wakes: the four stops,
// then the elevator, where the player is shut in while the horde comes through the doors.
#include <gtest/gtest.h>

#include <algorithm>

#include "bosses/HordeLockPoint.h"
#include "enemies/BulletBehaviour.h"
#include "enemies/EnemyBehaviour.h"
#include "engine/anim/Animator.h"
#include "level/EndgameGUIController.h"
#include "level/GameController.h"
#include "levelcontent/PerfectShotFixture.h"
#include "player/HealthController.h"

using namespace velmora;
using namespace velmora::test;
using MOVEMENT = GameController::MOVEMENT_STATE;
using HORDE = HordeLockPoint::HORDE_STATE;

namespace {

using LevelFourTest = PerfectShotFixture;

TEST_F(LevelFourTest, TheElevatorShutsThePlayerInWithAHordeOfNineAndItsEndWinsTheLevel) {
  ASSERT_TRUE(engine.LoadSceneImmediately(4));
  auto* gc = engine.FindObjectOfType<GameController>();
  auto* horde = engine.FindObjectOfType<HordeLockPoint>();
  ASSERT_TRUE(gc && horde);
  GameObject* player = engine.FindWithTag("Player");
  auto* doors = horde->elevatorAnim.get();
  ASSERT_NE(doors, nullptr);

  ASSERT_TRUE(RunUntil([&] { return horde->state == HORDE::spawning; }, 150)) << "the ride reaches the car";
  EXPECT_EQ(gc->movementState, MOVEMENT::shoot) << "held in the car";
  const Vector3 inCar = player->transform.position();
  EXPECT_TRUE(doors->GetBool("isOpen"));
  EXPECT_FALSE(horde->aimButton->activeSelf());

  // The horde is fought at the doors: enemies die only once they have come near.
  int most = 0;
  reach = 6;
  ASSERT_TRUE(RunUntil([&] {
    most = std::max(most, horde->currentEnemies);
    return horde->state == HORDE::finished;
  }, 120));
  EXPECT_EQ(most, horde->maxEnemies) << "the cap is reached and never passed";
  EXPECT_EQ(horde->totalEnemiesToSpawn, 0);
  EXPECT_FALSE(doors->GetBool("isOpen")) << "the doors close on the empty lobby";
  EXPECT_LT(Vector3::Distance(player->transform.position(), inCar), 0.01f) << "the player never left the car";
  const double finished = engine.time.time;
  ASSERT_TRUE(RunUntil([&] { return gc->movementState == MOVEMENT::ended; }, 3));
  EXPECT_NEAR(engine.time.time - finished, 2, 0.1);
  EXPECT_TRUE(gc->endgameGUIController->winPanel->activeInHierarchy());
  for (const auto& line : engine.log.lines()) EXPECT_NE(line.level, Log::Level::Error) << line.text;
}

// A player on their last health shoots the horde's last enemies down while a robot's orb is
// still in flight: the orb lands in the two seconds before the horde's win. The loss came
// first and stands alone; the revive then brings the win (the horde is over, and nothing
// else would ever end the level).
TEST_F(LevelFourTest, AnOrbLandingBeforeTheHordesWinLosesAndTheReviveBringsTheWin) {
  ASSERT_TRUE(engine.LoadSceneImmediately(4));
  engine.random.Seed(2);  // the horde's last draws include a robot that fires
  auto* gc = engine.FindObjectOfType<GameController>();
  auto* horde = engine.FindObjectOfType<HordeLockPoint>();
  auto* health = engine.FindObjectOfType<HealthController>();
  ASSERT_TRUE(gc && horde && health);
  ASSERT_TRUE(RunUntil([&] { return horde->state == HORDE::spawning && horde->totalEnemiesToSpawn == 0; }, 200));
  EndgameGUIController* gui = gc->endgameGUIController.get();
  ASSERT_NE(gui, nullptr);
  reach = 0;  // the last ones live until an orb flies
  auto orbInFlight = [&] {
    for (BulletBehaviour* b : engine.FindObjectsOfType<BulletBehaviour>())
      if (b->bulletHealth > 0) return true;
    return false;
  };
  ASSERT_TRUE(RunUntil(orbInFlight, 30));
  for (EnemyBehaviour* e : engine.FindObjectsOfType<EnemyBehaviour>())
    if (e->isHorde && e->health > 0) e->gameObject->SendMessage("ReceiveDamage", e->health);
  // From here the frames run bare: the player can be hurt and the orb is not shot down.
  health->isInvulnerable = false;
  health->totalHealth = 1;
  const double cleared = engine.time.time;
  while (!gui->losePanel->activeInHierarchy() && engine.time.time - cleared < 2) engine.Tick(1 / 30.f);
  ASSERT_TRUE(gui->losePanel->activeInHierarchy()) << "the orb lands first";
  while (engine.time.time - cleared < 3) engine.Tick(1 / 30.f);  // past the horde's win
  ASSERT_EQ(horde->state, HORDE::finished);
  EXPECT_FALSE(gui->winPanel->activeInHierarchy()) << "the win does not pile onto the lose panel";
  gc->gameObject->SendMessage("Revive");  // the advert watched to the end
  EXPECT_TRUE(gui->winPanel->activeInHierarchy());
  EXPECT_FALSE(gui->losePanel->activeInHierarchy());
  EXPECT_EQ(gc->movementState, MOVEMENT::ended);
}

}  // namespace
