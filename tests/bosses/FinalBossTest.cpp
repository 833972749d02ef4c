#include "bosses/SetPieceFixture.h"

namespace velmora::test {
namespace {

using FinalBossTest = FinalBossFixture;

// The whole fight: four phases, their targets and hit counts, a wave after each retreat and
// the kind of enemy advancing only once the boss is home after a stagger.
TEST_F(FinalBossTest, TheFightRunsThroughFourPhasesAndIsWonSixSecondsAfterTheDeath) {
  BeginFight();
  EXPECT_TRUE(reCenter->activeSelf());
  const int hitsByPhase[] = {1, 1, 2};
  std::vector<IN_CAPSULE> waveKinds;
  for (int phase = 0; phase < 3; ++phase) {
    SCOPED_TRACE(phase);
    Frame();
    ASSERT_EQ(boss->targetIndex, phase);
    for (int other = 0; other < 3; ++other) EXPECT_EQ(Target(other)->activeSelf(), other == phase);
    for (int h = 0; h < hitsByPhase[phase]; ++h) {
      EXPECT_EQ(boss->state, FINAL_STATE::moving);
      HitTarget(h);
    }
    EXPECT_EQ(boss->state, FINAL_STATE::staggered);
    EXPECT_FALSE(Target(phase)->activeSelf());
    ASSERT_TRUE(RunUntilState(FINAL_STATE::retreating, 3.6f));

    const double retreat = Now();
    std::vector<double> drops;
    while (drops.size() < 4 && Now() - retreat < 6) {
      Frame();
      if (Capsules().size() > drops.size()) drops.push_back(Now() - retreat);
    }
    ASSERT_EQ(drops.size(), 4u);
    EXPECT_NEAR(drops[0], 2.5, 3 * kDt);
    for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(drops[i] - drops[i - 1], 0.5, 1.5 * kDt) << i;
    for (CapsuleBehaviour* c : Capsules()) waveKinds.push_back(c->enemyInCapsule);
    ASSERT_TRUE(RunUntilState(FINAL_STATE::idle, 10)) << "home with the wave alive";
    EXPECT_EQ(boss->enemyToSpawnIndex, phase + 1);
    KillWave();
    EXPECT_EQ(boss->capsulesToSpawn, 0) << "each dead minion counted once";
    ASSERT_TRUE(RunUntilState(FINAL_STATE::moving, 3.6f));
  }
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(static_cast<int>(waveKinds[i]), static_cast<int>(i / 4)) << i;

  // Phase four: the first target again, and one hit kills.
  Frame();
  EXPECT_TRUE(Target(0)->activeSelf());
  const size_t staggerSounds = Played("SFX/boss_damage");
  HitTarget();
  EXPECT_EQ(boss->state, FINAL_STATE::dead);
  EXPECT_EQ(Played("SFX/boss_damage"), staggerSounds) << "no stagger routine";
  EXPECT_FALSE(reCenter->activeSelf());
  const double death = Now();
  ASSERT_TRUE(RunUntil([&] { return Won(); }, 7));
  EXPECT_NEAR(Now() - death, 6, 2 * kDt);
  EXPECT_EQ(boss->state, FINAL_STATE::dead);
  EXPECT_TRUE(Capsules().empty()) << "no retreat, no wave";
}

// In one frame a later test sees what an earlier one did: the charge that starts within
// reach strikes at once, and the attack's own test stops the agent in that frame.
TEST_F(FinalBossTest, AChargeWithinReachStrikesInItsFirstFrameAndCostsThePlayerOneHealth) {
  health->isInvulnerable = false;
  Frame();
  MovePlayer({0, 0, kHome - 2});
  bossObject->SendMessage("StartAttack");
  ASSERT_TRUE(RunUntil([&] { return boss->state != FINAL_STATE::idle; }, 4));
  ASSERT_EQ(boss->state, FINAL_STATE::moving) << "set by the routine after the frame's step";
  Frame();
  EXPECT_EQ(boss->state, FINAL_STATE::attacking);
  EXPECT_FALSE(Target(0)->activeSelf()) << "shown and hidden in the same frame";
  EXPECT_TRUE(boss->agent->isStopped);
  EXPECT_FALSE(boss->anim->GetBool("walking"));
  const int before = health->totalHealth;
  ASSERT_TRUE(RunUntilState(FINAL_STATE::retreating, 2.6f));
  EXPECT_EQ(health->totalHealth, before - 1) << "the attack clip's event lands the blow";
}

// The first wave is announced: the capsule words show as the first capsule drops, not before.
TEST_F(FinalBossTest, TheCapsuleHintShowsWithTheFirstDrop) {
  GameObject* hint = engine.CreateGameObject("CapsuleHint");
  hint->SetActive(false);
  boss->capsuleHint = hint;
  BeginFight();
  HitTarget();
  ASSERT_TRUE(RunUntilState(FINAL_STATE::retreating, 4));
  EXPECT_TRUE(Capsules().empty());
  EXPECT_FALSE(hint->activeSelf()) << "said before anything falls";
  ASSERT_TRUE(RunUntil([&] { return !Capsules().empty(); }, 4));
  EXPECT_TRUE(hint->activeSelf());
}

// A minion dead before the boss is home: it waits there, still retreating and not turning,
// and the kind does not advance, so the next wave holds zombies again.
TEST_F(FinalBossTest, AWaveEnemyDeadBeforeTheBossIsHomeKeepsItRetreatingAndTheKindUnchanged) {
  BeginFight();
  RunSeconds(3);  // six units out
  HitTarget();
  ASSERT_TRUE(RunUntilState(FINAL_STATE::retreating, 3.6f));
  ASSERT_TRUE(RunUntil([&] { return !Minions().empty(); }, 6));
  ASSERT_GT(Vector3::Distance(bossObject->transform.position(), {0, 0, kHome}), 0.5f);
  Kill(Minions()[0]);
  Frame();
  EXPECT_EQ(boss->capsulesToSpawn, 3);
  ASSERT_TRUE(RunUntil([&] { return Vector3::Distance(bossObject->transform.position(), {0, 0, kHome}) < 0.5f; }, 10));
  RunSeconds(1.5f);  // settled on the spot
  const Quaternion facing = bossObject->transform.rotation();
  RunSeconds(1);
  EXPECT_EQ(boss->state, FINAL_STATE::retreating);
  EXPECT_TRUE(boss->anim->GetBool("walking"));
  EXPECT_LT(Quaternion::Angle(bossObject->transform.rotation(), facing), 1);
  EXPECT_EQ(boss->enemyToSpawnIndex, 0);

  for (EnemyBehaviour* e : Minions()) Kill(e);
  ASSERT_TRUE(RunUntilState(FINAL_STATE::moving, 4));
  ASSERT_TRUE(RunUntilState(FINAL_STATE::attacking, 15));
  ASSERT_TRUE(RunUntil([&] { return Capsules().size() == 4; }, 8));
  for (CapsuleBehaviour* c : Capsules()) EXPECT_EQ(c->enemyInCapsule, IN_CAPSULE::zombie);
}

TEST_F(FinalBossTest, PhaseThreeNeedsTwoHitsWhileItsTargetStaysOut) {
  boss->targetIndex = 2;
  boss->damageNeededToStagger = 2;
  BeginFight();
  Frame();
  HitTarget(0);
  EXPECT_EQ(boss->state, FINAL_STATE::moving);
  Target(2)->SetActive(false);  // hidden, as by an attack
  Frame();
  EXPECT_TRUE(Target(2)->activeSelf());
  EXPECT_EQ(boss->currentStaggerDamage, 0) << "shown again, the count starts afresh";
  HitTarget(1);
  EXPECT_EQ(boss->state, FINAL_STATE::moving);
  HitTarget(0);
  EXPECT_EQ(boss->state, FINAL_STATE::staggered);
  EXPECT_TRUE(boss->killInNextStagger);
  EXPECT_EQ(boss->targetIndex, 0);
}

// Body damage kills in any state; once dead the boss is never set charging or retreating
// again and drops nothing more, whatever routine was under way, and still wins 6 s later.
struct DeathCase {
  const char* name;
  FINAL_STATE when;
};
class FinalBossDeathTest : public FinalBossFixture, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(FinalBossDeathTest, BodyDamageKillsAndTheBossStaysDead) {
  const FINAL_STATE when = GetParam().when;
  if (when == FINAL_STATE::idle) {
    Frame();
  } else {
    BeginFight();
  }
  if (when == FINAL_STATE::staggered || when == FINAL_STATE::retreating || when == FINAL_STATE::idle) {
    if (when != FINAL_STATE::idle) HitTarget();
    if (when == FINAL_STATE::retreating) {
      ASSERT_TRUE(RunUntilState(FINAL_STATE::retreating, 4));
      RunSeconds(2.7f);  // one capsule down, the wave under way
      ASSERT_EQ(Capsules().size(), 1u);
    }
  } else if (when == FINAL_STATE::attacking) {
    MovePlayer({0, 0, kHome - 2.5f});
    ASSERT_TRUE(RunUntilState(FINAL_STATE::attacking, 2));
  }
  ASSERT_EQ(boss->state, when);
  const size_t capsules = Capsules().size();
  HitBody(pool->MAX_HEALTH);
  EXPECT_EQ(boss->state, FINAL_STATE::dead);
  const double death = Now();
  bool stayedDead = true;
  RunUntil([&] {
    stayedDead = stayedDead && boss->state == FINAL_STATE::dead;
    return Won();
  }, 7);
  EXPECT_TRUE(stayedDead);
  EXPECT_NEAR(Now() - death, 6, 2 * kDt);
  EXPECT_LE(Engine::Current().FindObjectsOfType<CapsuleBehaviour>().size(), capsules);
  EXPECT_EQ(Played("SFX/boss_death"), 1u);
  EXPECT_EQ(boss->agent->isStopped, true);
}
INSTANTIATE_TEST_SUITE_P(States, FinalBossDeathTest,
                         ::testing::Values(DeathCase{"idle", FINAL_STATE::idle}, DeathCase{"moving", FINAL_STATE::moving},
                                           DeathCase{"attacking", FINAL_STATE::attacking},
                                           DeathCase{"staggered", FINAL_STATE::staggered},
                                           DeathCase{"retreating", FINAL_STATE::retreating}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(FinalBossTest, TheWaveDyingAfterTheDeathDoesNotWakeTheBoss) {
  BeginFight();
  HitTarget();
  ASSERT_TRUE(RunUntilState(FINAL_STATE::idle, 15));
  ASSERT_TRUE(RunUntil([&] { return Minions().size() == 4; }, 5));
  HitBody(pool->MAX_HEALTH);
  for (EnemyBehaviour* e : Minions()) Kill(e);
  RunSeconds(4);
  EXPECT_EQ(boss->state, FINAL_STATE::dead);
  EXPECT_FALSE(boss->anim->GetBool("walking") && boss->agent->isStopped == false);
  HitTarget();  // a weak point still out counts for nothing
  EXPECT_EQ(boss->state, FINAL_STATE::dead);
}

TEST_F(FinalBossTest, ASecondKillOnlyLogsThatTheBossIsAlreadyDead) {
  BeginFight();
  HitBody(pool->MAX_HEALTH);
  bossObject->SendMessage("KillEnemy");
  HitBody(1);
  EXPECT_EQ(engine.log.Count("Boss already dead!"), 2u);
  EXPECT_EQ(Played("SFX/boss_death"), 1u);
  EXPECT_TRUE(boss->anim->GetBool("dead"));
}

// What each drop holds by enemyToSpawnIndex; 3 draws 20 % mutants, 32 % robots and 48 %
// zombies; above 3 the template's own (the capsule template holds a mutant).
struct KindCase {
  const char* name;
  int index;
  double zombies, robots, mutants;
};
class CapsuleKindTest : public FinalBossFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(CapsuleKindTest, EachDropHoldsTheKindOfItsIndex) {
  const KindCase& c = GetParam();
  boss->enemyToSpawnIndex = c.index;
  boss->originalPosition = nullptr;  // never home: the boss keeps dropping as told
  Frame();
  boss->state = FINAL_STATE::retreating;
  boss->alreadySpawned = true;
  int counts[3] = {0, 0, 0};
  const int drops = c.index == 3 ? 4000 : 8;
  for (int n = 0; n < drops;) {
    boss->canCreateCapsules = true;
    boss->capsulesToSpawn = 0;
    boss->timerToSpawn = 0;
    Frame();
    for (CapsuleBehaviour* capsule : Capsules()) {
      ++counts[static_cast<int>(capsule->enemyInCapsule)];
      engine.Destroy(capsule->gameObject);
      ++n;
    }
    Frame();
  }
  const double tolerance = c.index == 3 ? 0.03 : 0;
  EXPECT_NEAR(counts[0] / double(drops), c.zombies, tolerance);
  EXPECT_NEAR(counts[1] / double(drops), c.robots, tolerance);
  EXPECT_NEAR(counts[2] / double(drops), c.mutants, tolerance);
}
INSTANTIATE_TEST_SUITE_P(Indices, CapsuleKindTest,
                         ::testing::Values(KindCase{"zombies", 0, 1, 0, 0}, KindCase{"robots", 1, 0, 1, 0},
                                           KindCase{"mutants", 2, 0, 0, 1}, KindCase{"mix", 3, 0.48, 0.32, 0.2},
                                           KindCase{"template", 4, 0, 0, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

// Who hears of a death when the final boss and a horde share a scene.
struct ReportCase {
  const char* name;
  bool horde, minion, lastLevel;
  int toBoss, toHorde;
};
class SetPieceReportTest : public FinalBossFixture, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(SetPieceReportTest, ADeathReachesOneSetPieceOnce) {
  const ReportCase& c = GetParam();
  auto* horde = engine.CreateGameObject("Elevator")->AddComponent<HordeLockPoint>();
  horde->currentEnemies = 2;
  boss->capsulesToSpawn = 2;
  EnemyBehaviour* enemy = Spawn("zombie", {0, 0, 6});
  enemy->isHorde = c.horde;
  enemy->isSecondBossMinion = c.minion;
  enemy->lastLevelEnemy = c.lastLevel;
  Frame();
  Kill(enemy);
  RunSeconds(1);
  EXPECT_EQ(2 - boss->capsulesToSpawn, c.toBoss);
  EXPECT_EQ(2 - horde->currentEnemies, c.toHorde);
}
INSTANTIATE_TEST_SUITE_P(Kinds, SetPieceReportTest,
                         ::testing::Values(ReportCase{"horde", true, false, false, 0, 1},
                                           ReportCase{"minion", false, true, false, 1, 0},
                                           ReportCase{"minionOfAHorde", true, true, false, 1, 0},
                                           ReportCase{"lastLevelMinion", true, true, true, 0, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmora::test
