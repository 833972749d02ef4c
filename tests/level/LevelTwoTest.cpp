// Level 2 as the program loads it, ridden from start to win with every group shot down as it
// comes: its doors, the cell bars the prisoners' neighbours walk out through, the sequence of
// the mutant's arrival and the yard's loop, which the mutant's death ends.
#include <gtest/gtest.h>

#include "enemies/EnemyBehaviour.h"
#include "engine/anim/AnimationService.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/sequence/SequencePlayer.h"
#include "level/BarsBehaviour.h"
#include "level/DoorBehaviour.h"
#include "level/GameController.h"
#include "player/HealthController.h"
#include "scene/GameSceneFixture.h"

using namespace velmora;
using namespace velmora::test;
using STATE = GameController::MOVEMENT_STATE;

namespace {

class LevelTwoTest : public SceneFixture {
 protected:
  LevelTwoTest() {
    InstallLevelServices(engine);
    AnimationService::Install(engine);
  }
  GameObject* Find(const std::string& path) {
    GameObject* go = engine.Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  // Shoots every living member of a group down at once.
  void KillGroup(const std::string& stop) {
    for (Transform* t : Find(stop)->transform.children())
      if (auto* e = t->gameObject->GetComponent<EnemyBehaviour>(); e && e->health > 0)
        t->gameObject->SendMessage("ReceiveDamage", 100);
  }
};

TEST_F(LevelTwoTest, TheRideOpensItsDoorsPlaysTheArrivalAndLeavesTheLoopWhenTheMutantDies) {
  ASSERT_TRUE(LoadScene(2));
  auto* gc = engine.FindObjectOfType<GameController>();
  ASSERT_NE(gc, nullptr);
  GameObject* player = engine.FindWithTag("Player");
  player->GetComponent<HealthController>()->isInvulnerable = true;  // the test is not the fight
  auto* intake = Find("/Doors/IntakeDoor")->GetComponent<DoorBehaviour>();
  auto* security = Find("/Doors/SecurityDoor")->GetComponent<DoorBehaviour>();
  auto* barsR6 = Find("/Doors/BarsR6")->GetComponent<BarsBehaviour>();
  auto* barsL5 = Find("/Doors/BarsL5")->GetComponent<BarsBehaviour>();
  GameObject* mutant = Find("/Path/YardGate/Mutant");
  GameObject* recenter = Find("/ReCenter");
  auto* sequence = Find("/MutantArrival")->GetComponent<SequencePlayer>();
  GameObject* seqCamera = Find("/SequenceCamera");
  auto z = [&] { return player->transform.position().z; };

  // The intake door opens ahead of the player and, opened once, stays open.
  ASSERT_TRUE(RunUntil([&] { return intake->isOpen; }, 5));
  EXPECT_LT(z(), 8 - 3);
  ASSERT_TRUE(RunUntil([&] { return gc->movementState == STATE::shoot; }, 10));
  EXPECT_TRUE(intake->isOpen);
  EXPECT_FALSE(intake->GetComponent<Collider>()->enabled());
  KillGroup("/Path/Stop1_Intake");

  // The security door opens for the player and closes behind.
  ASSERT_TRUE(RunUntil([&] { return security->isOpen; }, 15));
  ASSERT_TRUE(RunUntil([&] { return z() > 33; }, 5));
  EXPECT_FALSE(security->isOpen);

  // In the cell block the two cell doors open as their prisoners' neighbours walk out, and
  // shut behind them.
  ASSERT_TRUE(RunUntil([&] { return gc->movementState == STATE::shoot; }, 15));
  EXPECT_NEAR(z(), 43, 0.6f);
  bool r6Opened = false, l5Opened = false;
  auto watchBars = [&] {
    r6Opened = r6Opened || barsR6->isOpen;
    l5Opened = l5Opened || barsL5->isOpen;
  };
  GameObject* r6 = Find("/Path/Stop2_Cells/ZombieCellR6");
  GameObject* l5 = Find("/Path/Stop2_Cells/ZombieCellL5");
  ASSERT_TRUE(RunUntil([&] {
    return std::abs(r6->transform.position().x) < 1.2f && std::abs(l5->transform.position().x) < 1.2f;
  }, 15, watchBars)) << "the cells' zombies never came out";
  RunUntil([&] { return !barsR6->isOpen && !barsL5->isOpen; }, 3, watchBars);
  EXPECT_TRUE(r6Opened);
  EXPECT_TRUE(l5Opened);
  EXPECT_FALSE(barsR6->isOpen);
  EXPECT_FALSE(barsL5->isOpen);
  KillGroup("/Path/Stop2_Cells");

  ASSERT_TRUE(RunUntil([&] { return gc->movementState == STATE::shoot && z() > 60; }, 20));
  KillGroup("/Path/Stop3_GuardHall");

  // At the yard the sequence takes the view: the ride stops and the player object goes while
  // the sequence's camera draws; five seconds later everything is handed back.
  ASSERT_TRUE(RunUntil([&] { return sequence->isPlaying; }, 20));
  EXPECT_EQ(gc->movementState, STATE::shoot);
  EXPECT_FALSE(player->activeSelf());
  Frame();
  EXPECT_EQ(Camera::main(), seqCamera->GetComponent<Camera>());
  ASSERT_TRUE(RunUntil([&] { return player->activeSelf(); }, 6));
  EXPECT_FALSE(seqCamera->activeSelf());
  EXPECT_FALSE(sequence->isPlaying);
  EXPECT_EQ(gc->movementState, STATE::move);
  EXPECT_TRUE(Find("/HUD")->activeSelf());

  // The mutant wakes at the yard gate, its re-centering interface with it, and the ride circles.
  ASSERT_TRUE(RunUntil([&] { return gc->movementState == STATE::loop; }, 10));
  EXPECT_TRUE(recenter->activeSelf());
  EXPECT_NE(mutant->GetComponent<EnemyBehaviour>()->state, EnemyBehaviour::ENEMY_STATE::idle);
  RunUntil([] { return false; }, 8);
  EXPECT_EQ(gc->movementState, STATE::loop);

  // Its death ends the loop: the ride heads straight for the yard's exit.
  mutant->SendMessage("ReceiveDamage", 100);
  Frame();
  EXPECT_EQ(gc->movementState, STATE::move);
  EXPECT_FALSE(recenter->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return z() > 114; }, 20));

  ASSERT_TRUE(RunUntil([&] { return gc->movementState == STATE::shoot && z() > 120; }, 10));
  KillGroup("/Path/Stop4_Bay");
  ASSERT_TRUE(RunUntil([&] { return gc->movementState == STATE::ended; }, 15));
  EXPECT_EQ(engine.log.Count("Finished level 2!"), 1u);
  for (const auto& line : engine.log.lines()) EXPECT_NE(line.level, Log::Level::Error) << line.text;
}

}  // namespace
