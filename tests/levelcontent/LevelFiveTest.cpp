// Level 5 as the program loads it, played by code that shoots like the bot: the stop among
// the specimen tanks, the final boss's entrance, and its four phases with their capsule
// waves, up to the win six seconds after its death.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/Game.h"
#include "bosses/CapsuleBehaviour.h"
#include "bosses/CriticalPoint.h"
#include "bosses/FinalBossController.h"
#include "enemies/EnemyBehaviour.h"
#include "engine/anim/AnimationService.h"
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
using BOSS = FinalBossController::BOSS_STATE;

namespace {

class LevelFiveTest : public ::testing::Test {
 protected:
  LevelFiveTest() {
    RenderService::Install(engine);
    EventSystemService::Install(engine);
    PhysicsService::Install(engine);
    NavMeshService::Install(engine);
    AnimationService::Install(engine);
    AudioService::Install(engine);
    RegisterAllComponents();
    SceneLoader::Install(engine);
  }
  // A frame in which every awake enemy dies and every shown weak point takes a hit, as perfect
  // shots would have it, and each new capsule is noted.
  void Frame() {
    for (EnemyBehaviour* e : engine.FindObjectsOfType<EnemyBehaviour>())
      if (e->state != EnemyBehaviour::ENEMY_STATE::idle && e->health > 0) e->gameObject->SendMessage("ReceiveDamage", e->health);
    if (engine.time.time >= nextWeakPointShot_)
      if (std::vector<CriticalPoint*> points = engine.FindObjectsOfType<CriticalPoint>(); !points.empty()) {
        points.front()->gameObject->SendMessage("StaggerDamage", 1);
        nextWeakPointShot_ = engine.time.time + 0.5;
      }
    // A capsule made in the last frame has not had its first frame yet.
    for (CapsuleBehaviour* c : engine.FindObjectsOfType<CapsuleBehaviour>())
      if (!c->started()) kinds.push_back(c->enemyInCapsule);
    if (auto* h = engine.FindObjectOfType<HealthController>()) h->isInvulnerable = true;
    engine.Tick(1 / 30.f);
  }
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = engine.time.time + seconds;
    while (!done() && engine.time.time < end) Frame();
    return done();
  }
  Engine engine;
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
