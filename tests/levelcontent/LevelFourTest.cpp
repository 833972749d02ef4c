// Level 4 as the program loads it, played by code that kills what wakes: the four stops,
// then the elevator, where the player is shut in while the horde comes through the doors.
#include <gtest/gtest.h>

#include <algorithm>

#include "bosses/HordeLockPoint.h"
#include "engine/anim/Animator.h"
#include "level/EndgameGUIController.h"
#include "level/GameController.h"
#include "levelcontent/PerfectShotFixture.h"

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

}  // namespace
