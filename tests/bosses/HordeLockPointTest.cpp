/*
 * Runs an elevator ambush from the player's entry into a trigger volume to its end: start delay,
 * ride, crash, doors, then enemies made at intervals under a cap until the quota is used up and
 * nobody is left alive. The fixture builds the elevator in code, Enter puts a body into the
 * volume, and RideToTheDoors carries a test to the spawning state. From there the tests kill
 * enemies and compare the horde's counters, state and doors with the clock.
 */
#include "bosses/SetPieceFixture.h"

namespace velmora::test {
namespace {

// An elevator 6 units behind the player, with 1 s of start delay and 1 s of ride from the crash, its doors on the real
// animator, three spawn points 12 units ahead, zombie and robot templates.
class HordeTest : public SetPieceFixture {
 protected:
  // The volume is 2 units deep and so spans z from -7 to -5; the player starts outside it and has
  // to be moved in.
  static constexpr Vector3 kElevator{0, 0, -6};

  HordeTest() {
    GameObject* go = engine.CreateGameObject("Elevator");
    go->transform.SetPosition(kElevator);
    auto* volume = go->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {2, 2, 2};
    source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    horde = go->AddComponent<HordeLockPoint>();
    GameObject* doors = engine.CreateGameObject("Doors", &go->transform);
    engine.CreateGameObject("DoorL", &doors->transform);
    engine.CreateGameObject("DoorR", &doors->transform);
    horde->elevatorAnim = doors->AddComponent<Animator>();
    horde->elevatorAnim->controller.asset = AnimatorController::Load("animators/elevator.json");
    // With these delays the doors open 4 s after the entry: 1 s of start delay, 1 s of ride and 2
    // s after the crash. The waits and time limits in the tests depend on that sum.
    horde->elevatorStartDelay = 1;
    horde->timeInElevator = 1;
    horde->doorOpeningClip = AudioClip::Load("SFX/elevator_door");
    horde->crashClip = AudioClip::Load("SFX/elevator_crash");
    GameObject* points = engine.CreateGameObject("SpawnPoints");
    for (float x : {-4.f, 0.f, 4.f}) {
      GameObject* p = engine.CreateGameObject("Point", &points->transform);
      p->transform.SetPosition({x, 0, 12});
      // Half a turn makes the points face back along -z, toward the player.
      p->transform.SetRotation(Quaternion::Euler(0, 180, 0));
    }
    horde->spawnPointsParent = &points->transform;
    horde->enemyTemplates = {PrefabRef{PrefabAsset::Load("prefabs/zombie.json")},
                             PrefabRef{PrefabAsset::Load("prefabs/robot.json")}};
    aimButton = engine.CreateGameObject("AimButton");
    horde->aimButton = aimButton;
  }

  // A body with this tag walks into the lock point's volume (physics tells it next frame).
  void Enter(const char* tag) {
    // The std::string makes this a comparison of text; two plain char pointers would compare
    // addresses.
    if (tag == std::string("Player")) {
      MovePlayer(kElevator);
    } else {
      GameObject* crate = engine.CreateGameObject("Crate");
      crate->tag = tag;
      crate->transform.SetPosition(kElevator);
      crate->AddComponent<BoxCollider>();
      // Kinematic, so that gravity does not carry the crate out of the volume.
      crate->AddComponent<Rigidbody>()->isKinematic = true;
    }
    Frame();
  }
  // From the player's entry to the first spawning frame.
  void RideToTheDoors() {
    Frame();
    Enter("Player");
    // A failed ASSERT leaves only this helper, and the calling test goes on. The limit of 5 s is
    // one second more than the ride and doors take.
    ASSERT_TRUE(RunUntil([&] { return horde->state == HORDE_STATE::spawning; }, 5));
  }
  std::vector<EnemyBehaviour*> Alive() const { return Living(&EnemyBehaviour::isHorde); }
  bool DoorsOpen() const { return horde->elevatorAnim->GetBool("isOpen"); }

  HordeLockPoint* horde = nullptr;
  AudioSource* source = nullptr;
  GameObject* aimButton = nullptr;
};

TEST_F(HordeTest, AnEmptyQuotaEndsTheHordeOnItsFirstFrameAndWinsTwoSecondsLater) {
  horde->totalEnemiesToSpawn = 0;
  horde->isEndOfLevel = true;
  Frame();
  Enter("Player");
  EXPECT_FALSE(aimButton->activeSelf());
  const double entry = Now();
  ASSERT_TRUE(RunUntil([&] { return DoorsOpen(); }, 5));
  EXPECT_NEAR(Now() - entry, 1 + 1 + 2, 2 * kDt) << "start delay, ride, then 2 s to the doors";
  // On the next frame the horde finds none to make and none alive, so it finishes without making
  // an enemy.
  Frame();
  EXPECT_EQ(horde->state, HORDE_STATE::finished);
  EXPECT_FALSE(DoorsOpen()) << "the doors close again at once";
  const double end = Now();
  ASSERT_TRUE(RunUntil([&] { return Won(); }, 3));
  EXPECT_NEAR(Now() - end, 2, 2 * kDt);
}

TEST_F(HordeTest, NineComeAtMostFourAtATimeAndAFreedPlaceFillsTimeForSpawnAfterTheDeath) {
  RideToTheDoors();
  ASSERT_EQ(Alive().size(), 0u);
  Frame();
  ASSERT_EQ(Alive().size(), 1u) << "the first on the first spawning frame";
  EnemyBehaviour* first = Alive()[0];
  EXPECT_EQ(first->state, STATE::chasing);
  EXPECT_FLOAT_EQ(first->chaseSpeed, 2);
  EXPECT_FLOAT_EQ(first->attackingDistance, 3);
  // One enemy is already out, so three more intervals of 2 s bring the count to four; the extra
  // 0.1 s absorbs frame rounding.
  RunSeconds(3 * 2 + 0.1f);
  EXPECT_EQ(Alive().size(), 4u);
  RunSeconds(5);
  EXPECT_EQ(Alive().size(), 4u) << "the cap holds";
  EXPECT_EQ(horde->totalEnemiesToSpawn, 5);

  Kill(Alive()[0]);
  // This frame lets the death be counted, taking currentEnemies from 4 to 3; otherwise the wait
  // below could end at once on the old 4.
  Frame();
  const double death = Now();
  ASSERT_TRUE(RunUntil([&] { return horde->currentEnemies == 4; }, 3));
  // The 5 s spent at the cap earn nothing toward the next spawn: a full interval runs from the
  // death.
  EXPECT_NEAR(Now() - death, horde->timeForSpawn, 2 * kDt);

  // Every death is counted once, however long its body lies: the horde ends with the last.
  while (horde->totalEnemiesToSpawn > 0 || !Alive().empty()) {
    ASSERT_LE(horde->currentEnemies, horde->maxEnemies);
    // Alive returns a new vector, so killing does not disturb the loop over it.
    for (EnemyBehaviour* e : Alive()) Kill(e);
    RunSeconds(0.5f);
    // Bounds the loop in game time, so a horde that stops spawning fails the test instead of
    // hanging it.
    ASSERT_LT(Now() - death, 40);
  }
  Frame();
  EXPECT_EQ(horde->currentEnemies, 0);
  EXPECT_EQ(horde->state, HORDE_STATE::finished);
  EXPECT_EQ(score->enemiesDefeated, 9);
  RunSeconds(3);
  EXPECT_FALSE(Won()) << "a horde that does not end the level wins nothing";
}

TEST_F(HordeTest, TheHordeEndsOnlyWithNothingLeftToMakeAndNobodyAlive) {
  horde->totalEnemiesToSpawn = 2;
  RideToTheDoors();
  Frame();
  Kill(Alive()[0]);  // none alive, one still to make
  RunSeconds(1);
  EXPECT_EQ(horde->currentEnemies, 0);
  EXPECT_EQ(horde->state, HORDE_STATE::spawning);
  // Together with the second above this makes 2.1 s since the kill, just past the 2 s interval, so
  // the last enemy is out.
  RunSeconds(1.1f);
  ASSERT_EQ(Alive().size(), 1u);
  EXPECT_EQ(horde->totalEnemiesToSpawn, 0);
  RunSeconds(1);
  EXPECT_EQ(horde->state, HORDE_STATE::spawning) << "one alive, nothing to make";
  Kill(Alive()[0]);
  Frame(2);
  EXPECT_EQ(horde->state, HORDE_STATE::finished);
}

TEST_F(HordeTest, OnlyThePlayerStartsTheHorde) {
  Frame();
  Enter("Enemy");
  // 6 s outlasts the 4 s a started horde needs to open its doors, so a wrong start would show.
  RunSeconds(6);
  EXPECT_EQ(horde->state, HORDE_STATE::idle);
  EXPECT_TRUE(aimButton->activeSelf());
  EXPECT_EQ(PlayedClip("SFX/elevator_door"), 0u);
  EXPECT_EQ(shaker->activeShakes(), 0u);
}

// The start shakes only when asked; the crash always does. Sounds follow the saved setting.
struct ShakeCase {
  const char* name;
  bool elevatorShake, sfxOn;
};
class HordeShakeTest : public HordeTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(HordeShakeTest, TheCrashAlwaysShakesAndSoundsFollowTheSetting) {
  const ShakeCase& c = GetParam();
  horde->hasElevatorShake = c.elevatorShake;
  Frame();
  settings->sfxOn = c.sfxOn;
  Enter("Player");
  const size_t expectDoor = c.sfxOn ? 1 : 0;
  EXPECT_EQ(PlayedClip("SFX/elevator_door"), expectDoor);
  // 1.1 s after the entry lies between the delayed start at 1 s and the crash at 2 s, so only the
  // start's shake can be counted here.
  RunSeconds(1.1f);
  EXPECT_EQ(shaker->activeShakes(), c.elevatorShake ? 1u : 0u) << "the delayed start";
  RunSeconds(1);
  // Active shakes are counted, not shakes ever started: the value 2 needs the start's shake to be
  // still running when the crash adds its own.
  EXPECT_EQ(shaker->activeShakes(), c.elevatorShake ? 2u : 1u) << "the crash";
  EXPECT_EQ(PlayedClip("SFX/elevator_crash"), expectDoor);
  ASSERT_TRUE(RunUntil([&] { return horde->state == HORDE_STATE::spawning; }, 3));
  // The door clip plays once at the entry and again when the doors open, hence twice with sound
  // and not at all without.
  EXPECT_EQ(PlayedClip("SFX/elevator_door"), 2 * expectDoor);
  Frame();
  EXPECT_EQ(Alive().size(), 1u) << "silent or not, the horde comes";
}
INSTANTIATE_TEST_SUITE_P(Cases, HordeShakeTest,
                         ::testing::Values(ShakeCase{"shakenWithSound", true, true},
                                           ShakeCase{"crashOnlySilent", false, false}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmora::test
