// The boss of a loop: its attacks and weak points, the stagger, the shared health pool, the
// ride's speed through the fight and the death that opens the way on.
#include "BossFixture.h"
#include "bosses/HitCountedBoss.h"
#include "frontend/FrontendComponents.h"
#include "frontend/MusicController.h"

using namespace velmora;
using namespace velmora::test;

namespace {

using MOVEMENT = GameController::MOVEMENT_STATE;

class BossFightTest : public BossFixture {
 protected:
  // The first frame, then the entrance hands over.
  void BeginFight() {
    Frame();
    boss->gameObject->SendMessage("StartAttack");
  }
};

TEST_F(BossFightTest, TheFightFromTheFirstFrameToTheRideOn) {
  GameObject* bridge = engine.CreateGameObject("BridgeHinge");
  engine.CreateGameObject("Bridge", &bridge->transform);
  auto* bridgeAnim = bridge->AddComponent<Animator>();
  bridgeAnim->controller = AnimatorControllerRef{AnimatorController::Load("animators/bridge.json")};
  boss->bridgeOrDoorAnimator = bridgeAnim;
  RegisterFrontendComponents();
  GameObject* musicObject = engine.CreateGameObject("Music");
  musicObject->AddComponent<AudioSource>()->playOnAwake = false;
  auto* music = musicObject->AddComponent<MusicController>();
  music->gameplayMusic = AudioClip::Load("Music/level_theme");
  music->bossMusic = AudioClip::Load("Music/boss_theme");

  Frame();
  EXPECT_EQ(gc->speed, boss->speedWhileBossBattle) << "the fight sets the ride's speed from its first frame";
  EXPECT_EQ(boss->prevSpeed, kRideSpeed);
  EXPECT_FALSE(reCenter->activeSelf()) << "the re-centering control waits for the fight";
  gc->movementState = MOVEMENT::loop;
  RunSeconds(boss->timeToAttack + 1);
  EXPECT_EQ(boss->state, BOSS_STATE::none) << "no attack before the entrance hands over";

  music->StartBossMusic();
  bossObject->SendMessage("StartAttack");
  EXPECT_EQ(boss->state, BOSS_STATE::idle);
  EXPECT_TRUE(reCenter->activeSelf());
  RunSeconds(1.5f);
  EXPECT_EQ(Played("SFX/boss_roar"), 1u);

  ASSERT_TRUE(RunUntil([&] { return boss->state == BOSS_STATE::attacking; }, boss->timeToAttack));
  EXPECT_FALSE(body->enabled()) << "the body cannot be hit during an attack";
  EXPECT_EQ(boss->anim->GetInteger("attackIndex"), boss->attackIndex);
  linker->DealDamage();
  EXPECT_EQ(health->totalHealth, HealthController::MAX_HEALTH - 1);
  EXPECT_EQ(Played("SFX/boss_attack"), 1u);
  linker->EndAttackPhase();
  EXPECT_EQ(boss->state, BOSS_STATE::idle);
  EXPECT_TRUE(body->enabled());
  EXPECT_EQ(boss->damageNeededToStagger, BossController::NO_STAGGER);

  HitBody(pool->MAX_HEALTH);
  EXPECT_EQ(boss->state, BOSS_STATE::dead);
  EXPECT_FALSE(body->enabled()) << "later shots pass through the dead body";
  EXPECT_EQ(gc->movementState, MOVEMENT::shoot) << "the ride halts; the player can still look about";
  EXPECT_EQ(gc->speed, kRideSpeed) << "the ride's own speed is back";
  EXPECT_FALSE(reCenter->activeSelf());
  EXPECT_EQ(Deaths(), 1u);
  const size_t levelMusic = audio->Count(JOURNAL::play, "Music/level_theme");

  RunSeconds(4.9f);
  EXPECT_TRUE(bridgeAnim->IsInState("raised"));
  RunSeconds(0.2f);
  EXPECT_TRUE(bridgeAnim->IsInState("lowered")) << "the bridge opens 5 s after the death";
  RunSeconds(1.3f);
  EXPECT_EQ(gc->movementState, MOVEMENT::shoot);
  RunSeconds(0.2f);
  EXPECT_EQ(gc->movementState, MOVEMENT::move) << "the loop ends 6.5 s after the death";
  EXPECT_EQ(audio->Count(JOURNAL::play, "Music/level_theme"), levelMusic + 1) << "the level's music is back";
}

// With a gun damage of 1 a variant-0 attack staggers at the second weak-point hit and a
// variant-1 attack at the fourth, at the frame after that hit.
TEST_F(BossFightTest, EachAttackVariantStaggersAtItsOwnCountOfWeakPointHits) {
  BeginFight();
  for (int variant : {0, 1}) {
    SCOPED_TRACE(variant);
    ASSERT_TRUE(RunToAttack(variant));
    const int needed = variant == 0 ? 2 : 4;
    EXPECT_EQ(boss->damageNeededToStagger, needed);
    Expose();
    for (int hit = 0; hit < needed; ++hit) {
      HitPoint(hit);
      EXPECT_FALSE(points[hit]->activeSelf()) << "a weak point takes one hit per exposure";
      EXPECT_EQ(boss->state, BOSS_STATE::attacking) << "never inside the hit";
      Frame();
      EXPECT_EQ(boss->state, hit + 1 < needed ? BOSS_STATE::attacking : BOSS_STATE::staggered) << "after hit " << hit + 1;
    }
    EXPECT_TRUE(body->enabled()) << "a staggered body can be shot";
    RunSeconds(2.1f);
    EXPECT_EQ(boss->state, BOSS_STATE::idle);
    EXPECT_EQ(boss->currentStaggerDamage, 0);
    EXPECT_EQ(boss->damageNeededToStagger, BossController::NO_STAGGER);
  }
  Expose();
  for (GameObject* p : points) EXPECT_TRUE(p->activeSelf()) << "showing the group again brings every point back";
  EXPECT_EQ(pool->health, pool->MAX_HEALTH - 6) << "weak-point hits drain the shared pool";
}

// Weak-point damage empties the pool without killing: the death waits for the end of a
// stagger (variant 0, staggered by the two hits) or for the next body hit (variant 1, not).
class EmptiedByWeakPoints : public BossFightTest, public ::testing::WithParamInterface<int> {};

TEST_P(EmptiedByWeakPoints, KillOnlyAtTheStaggersEndOrTheNextBodyHit) {
  const int variant = GetParam();
  pool->MAX_HEALTH = 2;
  BeginFight();
  ASSERT_TRUE(RunToAttack(variant));
  HitPoint(0);
  HitPoint(1);
  EXPECT_EQ(pool->health, 0);
  Frame();
  EXPECT_NE(boss->state, BOSS_STATE::dead);
  if (variant == 0) {
    EXPECT_EQ(boss->state, BOSS_STATE::staggered);
    RunSeconds(1.9f);
    EXPECT_EQ(boss->state, BOSS_STATE::staggered);
    RunSeconds(0.2f);
    EXPECT_EQ(boss->state, BOSS_STATE::dead) << "the stagger's end checks the pool";
  } else {
    linker->EndAttackPhase();
    RunSeconds(1);
    EXPECT_EQ(boss->state, BOSS_STATE::idle) << "alive at zero health until a body hit";
    HitBody();
    EXPECT_EQ(boss->state, BOSS_STATE::dead);
    EXPECT_EQ(pool->health, -1);
  }
  EXPECT_EQ(Deaths(), 1u);
}
INSTANTIATE_TEST_SUITE_P(Variants, EmptiedByWeakPoints, ::testing::Values(0, 1));

TEST_F(BossFightTest, WeakPointDamageNotClearedCountsTowardTheNextAttack) {
  BeginFight();
  ASSERT_TRUE(RunToAttack(0));
  linker->EndAttackPhase();
  // A point still out after the attack's end (the content's timing) is hit while idle.
  HitPoint(0);
  EXPECT_EQ(boss->currentStaggerDamage, 1);
  Frame();
  EXPECT_EQ(boss->state, BOSS_STATE::idle) << "idle never staggers";
  ASSERT_TRUE(RunToAttack(0));
  ASSERT_EQ(boss->currentStaggerDamage, 1) << "the attack's start does not clear it";
  HitPoint(1);
  Frame();
  EXPECT_EQ(boss->state, BOSS_STATE::staggered) << "one hit of this attack finishes the count";
}

TEST_F(BossFightTest, ASecondKillOnlyLogsThatTheBossIsAlreadyDead) {
  BeginFight();
  HitBody(pool->MAX_HEALTH);
  ASSERT_EQ(boss->state, BOSS_STATE::dead);
  gc->speed = 7;  // whatever the ride does meanwhile
  bossObject->SendMessage("KillEnemy");
  EXPECT_EQ(engine.log.Count("Boss already dead!"), 1u);
  HitBody();  // a message straight to the pool, as after the collider: the check asks again
  EXPECT_EQ(engine.log.Count("Boss already dead!"), 2u);
  EXPECT_EQ(boss->state, BOSS_STATE::dead);
  EXPECT_EQ(gc->speed, 7) << "the death's steps did not run again";
  EXPECT_EQ(Deaths(), 1u);
}

// Stands in for the final boss, which counts its weak-point hits itself.
struct FinalBossStandIn : HitCountedBoss {
  static constexpr const char* kTypeName = "FinalBossStandIn";
  int staggers = 0;
  int kills = 0;
  void Stagger() override { ++staggers; }
  void KillEnemy() { ++kills; }
  static void Describe(TypeBuilder<FinalBossStandIn>& t) { t.Operation("KillEnemy", &FinalBossStandIn::KillEnemy); }
};

// Which boss the pool serves: with both references only the boss of the loop; with only the
// final boss, one Stagger() per weak-point hit whatever the damage; with neither, nobody.
struct PoolCase {
  const char* name;
  bool withBoss, withFinal;
  friend void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }
};
class PoolReferences : public BossFightTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(PoolReferences, ActOnOneBossTheBossControllerFirst) {
  const PoolCase c = GetParam();
  auto* finalBoss = engine.CreateGameObject("FinalBoss")->AddComponent<FinalBossStandIn>();
  pool->bossController = c.withBoss ? boss : nullptr;
  pool->finalBossController = c.withFinal ? finalBoss : nullptr;
  pool->MAX_HEALTH = 6;
  Frame();
  HitPoint(0, 3);
  HitPoint(1, 1);
  EXPECT_EQ(pool->health, 2);
  EXPECT_EQ(boss->currentStaggerDamage, c.withBoss ? 4 : 0);
  EXPECT_EQ(finalBoss->staggers, c.withFinal && !c.withBoss ? 2 : 0);
  EXPECT_EQ(finalBoss->kills, 0) << "weak points never check for the death";
  HitBody(2);
  EXPECT_EQ(boss->state, c.withBoss ? BOSS_STATE::dead : BOSS_STATE::none);
  EXPECT_EQ(finalBoss->kills, c.withFinal && !c.withBoss ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, PoolReferences,
                         ::testing::Values(PoolCase{"both", true, true}, PoolCase{"finalOnly", false, true},
                                           PoolCase{"neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BossFightTest, APoolWhoseBossIsGoneSkipsIt) {
  GameObject* finalObject = engine.CreateGameObject("FinalBoss");
  pool->bossController = nullptr;
  pool->finalBossController = finalObject->AddComponent<FinalBossStandIn>();
  Frame();
  engine.Destroy(finalObject);
  Frame();
  HitPoint(0);
  HitBody(pool->MAX_HEALTH);
  EXPECT_LT(pool->health, 0);
  EXPECT_EQ(boss->state, BOSS_STATE::none);
}

TEST_F(BossFightTest, TheRideSlowsWhileTheWeakPointsAreOutAndResumeAloneKeepsTheSpeeds) {
  BeginFight();
  boss->anim->speed = 0.8f;
  gc->speed = 4;
  linker->ResumeTime();
  EXPECT_EQ(gc->speed, 4) << "nothing saved yet: the speeds stay";
  EXPECT_EQ(boss->anim->speed, 0.8f);

  ASSERT_TRUE(RunToAttack(0));
  linker->SlowTime();
  EXPECT_EQ(gc->speed, 1);
  EXPECT_FLOAT_EQ(boss->anim->speed, 0.06f);
  linker->ResumeTime();
  EXPECT_EQ(gc->speed, 4);
  EXPECT_EQ(boss->anim->speed, 0.8f);

  linker->SlowTime();
  HitPoint(0);
  HitPoint(1);
  Frame();
  ASSERT_EQ(boss->state, BOSS_STATE::staggered);
  EXPECT_EQ(gc->speed, 4) << "a stagger ends the slow-down";
  EXPECT_EQ(boss->anim->speed, 0.8f);
  HitBody(pool->MAX_HEALTH);
  EXPECT_EQ(gc->speed, kRideSpeed) << "after the death, the speed from before the fight";
}

// A body hit kills the boss during a stagger; the stagger's end leaves the dead boss alone:
// one death sequence and one way on.
TEST_F(BossFightTest, ABossKilledDuringAStaggerStaysDead) {
  pool->MAX_HEALTH = 3;
  BeginFight();
  ASSERT_TRUE(RunToAttack(0));
  HitPoint(0);
  HitPoint(1);
  Frame();
  ASSERT_EQ(boss->state, BOSS_STATE::staggered);
  RunSeconds(0.5f);
  HitBody();
  ASSERT_EQ(boss->state, BOSS_STATE::dead);
  RunSeconds(2);
  EXPECT_EQ(boss->state, BOSS_STATE::dead) << "the stagger's end does not set it idle";
  EXPECT_FALSE(body->enabled());
  EXPECT_EQ(Deaths(), 1u);
  EXPECT_EQ(engine.log.Count("Boss already dead!"), 0u) << "no second death was asked for";
  RunSeconds(5);
  EXPECT_EQ(gc->movementState, MOVEMENT::move);
  linker->EndAttackPhase();  // a late event of the model
  EXPECT_EQ(boss->state, BOSS_STATE::dead);
  EXPECT_FALSE(body->enabled());
}

TEST_F(BossFightTest, TheBossTurnsTowardThePlayerInFullThreeDimensions) {
  bossObject->transform.SetPosition({10, 4, 0});
  bossObject->transform.SetRotation(Quaternion::identity());  // facing +z, the player to its left and below
  BeginFight();
  Frame(5);
  // Five frames of turning at 2 rad/s: the boss stood still until the hand-over.
  const float turned = Vector3::Angle(Vector3::forward(), bossObject->transform.forward()) * Mathf::Deg2Rad;
  EXPECT_NEAR(turned, 5 * boss->rotationSpeed * kDt, 1e-3);
  RunSeconds(2);
  const Vector3 wanted = (player->transform.position() - bossObject->transform.position()).normalized();
  EXPECT_GT(Vector3::Dot(bossObject->transform.forward(), wanted), 0.999f) << "it also leans down toward the player";
}

}  // namespace
