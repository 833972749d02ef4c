// Level 4 as the program loads it, played by code that kills what wakes: the three stops,
// then the elevator, where the player is shut in while the horde comes through the doors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/Game.h"
#include "bosses/HordeLockPoint.h"
#include "enemies/EnemyBehaviour.h"
#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioService.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshService.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/RenderService.h"
#include "engine/ui/EventSystemService.h"
#include "level/EndgameGUIController.h"
#include "level/GameController.h"
#include "player/HealthController.h"

using namespace velmora;
using MOVEMENT = GameController::MOVEMENT_STATE;
using HORDE = HordeLockPoint::HORDE_STATE;

namespace {

class LevelFourTest : public ::testing::Test {
 protected:
  LevelFourTest() {
    RenderService::Install(engine);
    EventSystemService::Install(engine);
    PhysicsService::Install(engine);
    NavMeshService::Install(engine);
    AnimationService::Install(engine);
    AudioService::Install(engine);
    RegisterAllComponents();
    SceneLoader::Install(engine);
  }
  // A frame in which every awake enemy that has come within `reach` dies, as a perfect shot
  // would have it.
  void Frame(float reach = 1000) {
    GameObject* player = engine.FindWithTag("Player");
    for (EnemyBehaviour* e : engine.FindObjectsOfType<EnemyBehaviour>())
      if (e->state != EnemyBehaviour::ENEMY_STATE::idle && e->health > 0 &&
          Vector3::Distance(e->transform().position(), player->transform.position()) < reach)
        e->gameObject->SendMessage("ReceiveDamage", e->health);
    if (auto* h = engine.FindObjectOfType<HealthController>()) h->isInvulnerable = true;
    engine.Tick(1 / 30.f);
  }
  bool RunUntil(const std::function<bool()>& done, double seconds, float reach = 1000) {
    const double end = engine.time.time + seconds;
    while (!done() && engine.time.time < end) Frame(reach);
    return done();
  }
  Engine engine;
};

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
  ASSERT_TRUE(RunUntil([&] {
    most = std::max(most, horde->currentEnemies);
    return horde->state == HORDE::finished;
  }, 120, 9));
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
