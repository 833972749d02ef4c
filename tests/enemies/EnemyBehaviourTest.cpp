// One enemy's state machine against the real prefabs: waking, chasing, striking, staggering,
// dying and reporting, sinking away, and what difficulty, jail, sight and the flags change.
#include "EnemyFixture.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Drives enemies made from the prefabs through simulated frames and reads back their state,
// sounds, position and effect on the player. A typical test spawns an enemy, sets its flags before
// the first frame, steps time, then changes one thing: the player's position, the damage sent, or
// the state of the run. Damage goes in as a message, and a death takes effect only in a following
// frame, so tests step once more before they look at it. Reports of a death are read from
// recorders placed on the waypoint and the controller, which note messages as they arrive.
float Horizontal(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

// One row per difficulty, holding the totals expected after start-up, not the amounts added.
// Taking easy as the base, medium means 2 more health, 1 second less between strikes, 5 more
// points for a kill and 3 more lost per blow.
struct DifficultyCase {
  const char* name;
  DIFFICULTY difficulty;
  int32_t health;
  float attackTime;
  int32_t pointsGiven, pointsToRemove;
  bool keepsEasyModeHelp;
};

class DifficultyTest : public EnemyFixture, public ::testing::WithParamInterface<DifficultyCase> {};

// Three frames are run, not one, so a factor added per frame would show: with easy's 5 health as
// the base, adding medium's 2 three times would give 11 instead of 7.
TEST_P(DifficultyTest, FactorsAreAddedOnceOnTheFirstFrame) {
  const DifficultyCase& c = GetParam();
  settings->difficulty = c.difficulty;
  EnemyBehaviour* zombie = Spawn("zombie", {0, 0, 12});
  // Set in every row before the first frame, so the last check tells whether start-up kept the
  // flag. It survives on easy and is cleared on medium and hard.
  zombie->easyModeHelp = true;
  Frame(3);
  EXPECT_EQ(zombie->health, c.health);
  EXPECT_FLOAT_EQ(zombie->attackTime, c.attackTime);
  EXPECT_EQ(zombie->pointsGiven, c.pointsGiven);
  EXPECT_EQ(zombie->pointsToRemove, c.pointsToRemove);
  EXPECT_FLOAT_EQ(zombie->chaseSpeed, 2.5f) << "difficulty leaves the chase speed alone";
  EXPECT_EQ(zombie->easyModeHelp, c.keepsEasyModeHelp);
}

INSTANTIATE_TEST_SUITE_P(Levels, DifficultyTest,
                         ::testing::Values(DifficultyCase{"easy", DIFFICULTY::easy, 5, 2.5f, 10, 5, true},
                                           DifficultyCase{"medium", DIFFICULTY::medium, 7, 1.5f, 15, 8, false},
                                           DifficultyCase{"hard", DIFFICULTY::hard, 9, 1.0f, 20, 10, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// Follows one death from the damage message to its report. The recorder copies the score, text and
// collider state at the moment the message arrives, so the test proves the order of the steps and
// not just their final result.
TEST_F(EnemyFixture, ADyingEnemyScoresShowsItsTextAndTurnsTransparentBeforeItReports) {
  WaypointBehaviour* stop = Stop({{"zombie", {0, 0, 8}}});
  EnemyBehaviour* zombie = EnemyOf(stop, 0);
  // Needed before the kill: with nothing watched, the recorder leaves the text empty and the
  // collider marked as enabled, and both checks on the report would fail.
  recorder->watched = zombie;
  Frame();
  stop->gameObject->SendMessage("ActivateEnemies");
  Frame();
  ASSERT_EQ(zombie->state, STATE::chasing);

  Kill(zombie);
  EXPECT_NE(zombie->state, STATE::dead) << "the death follows in the next per-frame step";
  EXPECT_TRUE(recorder->arrivals.empty());
  Frame();
  ASSERT_EQ(recorder->arrivals.size(), 1u);
  const DeathRecorder::Arrival& report = recorder->arrivals[0];
  EXPECT_EQ(report.message, "CheckForWaypointCompletion");
  EXPECT_EQ(report.score, 10) << "the points are in before the waypoint hears of the death";
  EXPECT_EQ(report.scoreText, "+10");
  EXPECT_FALSE(report.colliderEnabled);
  EXPECT_EQ(zombie->state, STATE::dead);
  EXPECT_TRUE(zombie->alreadyKilled);
  EXPECT_EQ(zombie->scoreText->color, zombie->blueScoreColor);
  EXPECT_EQ(Played("SFX/zombie_death"), 1u);
  // The dead enemy has already left the waypoint's children in the frame of its death, although
  // its object lives on and is still read below.
  EXPECT_EQ(stop->childCount, 0);

  RunSeconds(1);
  EXPECT_EQ(recorder->arrivals.size(), 1u) << "the sequence runs once however long the enemy stays dead";
  EXPECT_EQ(score->actualScore, 10);
  EXPECT_EQ(score->enemiesDefeated, 1);
  EXPECT_EQ(Played("SFX/zombie_death"), 1u);
  EXPECT_TRUE(zombie->anim->IsInState("death"));
  EXPECT_TRUE(zombie->scoreText->gameObject->activeSelf()) << "the score canvas pops the text up";
}

// Seven units in two seconds is 3.5 units per second, starting 3 seconds after death. At 4 seconds
// the body should therefore be 3.5 lower, and the 0.15 tolerance allows for about 0.04 seconds of
// sinking either way.
TEST_F(EnemyFixture, TheBodySinksSevenUnitsOverTwoSecondsAfterThreeAndIsThenRemoved) {
  EnemyBehaviour* zombie = Spawn("zombie", {2, 0, 8});
  Frame();
  const Vector3 at = zombie->transform().position();
  Kill(zombie);
  Frame();
  const double died = Now();
  // Held as a Ref because it turns false once the object is destroyed. The raw zombie pointer
  // gives no such sign and must not be used after the removal.
  Ref<GameObject> body = zombie->gameObject;

  {  // the dead body no longer stops a ray
    Physics::SyncTransforms();
    RaycastHit hit;
    Vector3 eye = camera->transform().position();
    Vector3 chest = at + Vector3{0, 1.2f, 0};
    EXPECT_FALSE(Physics::Raycast(Ray{eye, (chest - eye).normalized()}, 50, hit)) << "the dead body lets shots through";
  }

  RunUntil([&] { return Now() >= died + 2.9; });
  EXPECT_NEAR(body->transform.position().y, at.y, 1e-4f) << "it lies still for 3 seconds";
  RunUntil([&] { return Now() >= died + 4.0; });
  EXPECT_NEAR(body->transform.position().y, at.y - 3.5f, 0.15f) << "halfway down one second into the sinking";
  EXPECT_NEAR(Horizontal(body->transform.position(), at), 0, 1e-3f) << "it sinks straight down";
  RunUntil([&] { return Now() >= died + 4.9; });
  ASSERT_TRUE(body);
  // Picks up at 4.9 seconds, where the body was just confirmed to exist, and waits at most half a
  // second more, which pins the removal close to the 5 second mark.
  RunUntil([&] { return !body; }, 0.5f);
  EXPECT_FALSE(body) << "removed 5 seconds after death";
}

// A stagger lasts 1.5 seconds. The second hit comes 1 second in, so a restarted stagger would run
// until 2.5; checking at 1.45 and again at 1.55 shows that the end belongs to the first hit.
TEST_F(EnemyFixture, AHitDuringAStaggerNeitherRestartsNorLengthensIt) {
  EnemyBehaviour* robot = Spawn("robot", {0, 0, 9});
  robot->minTimeToShoot = robot->maxTimeToShoot = 100;  // no shot in this test
  Frame();
  robot->StartChasing();
  RunSeconds(0.5f);
  auto* agent = robot->GetComponent<NavMeshAgent>();
  ASSERT_GT(agent->speed, 0);

  Shoot(robot);
  const double hit = Now();
  EXPECT_TRUE(robot->isStaggered);
  Frame();
  EXPECT_EQ(agent->speed, 0) << "a staggered enemy stands";
  EXPECT_EQ(Played("SFX/robot_damage"), 1u);
  const Vector3 stood = robot->transform().position();

  RunUntil([&] { return Now() >= hit + 1.0; });
  Shoot(robot);
  // Damage still counts during a stagger: two hits of 1 take the robot from 5 to 3. Only the
  // reaction is held back.
  EXPECT_EQ(robot->health, 3);
  EXPECT_EQ(Played("SFX/robot_damage"), 1u) << "no second stagger";
  EXPECT_EQ(Played("SFX/robot_ricochet"), 2u) << "each hit on a robot rings";
  RunUntil([&] { return Now() >= hit + 1.45; });
  EXPECT_TRUE(robot->isStaggered);
  EXPECT_LT(Horizontal(robot->transform().position(), stood), 1e-3f);
  RunUntil([&] { return Now() >= hit + 1.55; });
  EXPECT_FALSE(robot->isStaggered) << "the first hit's stagger ends on its own time";
  Frame();
  EXPECT_EQ(agent->speed, robot->chaseSpeed) << "and the chase goes on";
}

TEST_F(EnemyFixture, ADeadEnemyIgnoresFurtherDamage) {
  EnemyBehaviour* robot = Spawn("robot", {0, 0, 9});
  Frame();
  Kill(robot);
  Frame();
  ASSERT_EQ(robot->state, STATE::dead);
  // The killing hit may ring too, so the count is taken after the death and compared with itself
  // rather than with a fixed number.
  const size_t rings = Played("SFX/robot_ricochet");
  Shoot(robot, 3);
  EXPECT_EQ(robot->health, 0);
  EXPECT_EQ(Played("SFX/robot_ricochet"), rings);
}

// Separates the start of a strike from its blow. The sound marks the start, in the very first
// frame, while health and score change later, when the animation reaches its hit moment.
TEST_F(EnemyFixture, TheFirstStrikeComesAtOnceAndLandsThroughTheAnimationThenEveryAttackTime) {
  EnemyBehaviour* zombie = Spawn("zombie", {0, 0, 1.5f});
  // Gives the penalty something to take from: on easy a blow costs 5 points, so 20 becomes 15 and
  // the text reads -5.
  score->actualScore = 20;
  Frame();
  EXPECT_EQ(zombie->state, STATE::attacking) << "an enemy not yet woken strikes a player this close";
  ASSERT_EQ(Played("SFX/zombie_attack"), 1u);
  // Takes the newest journal entry as the attack sound, which holds as long as no other sound is
  // recorded after it in the same frame. The second strike is timed the same way.
  const double first = audio->journal.back().time;
  EXPECT_NEAR(first, kDt, 1e-6);
  EXPECT_EQ(health->totalHealth, 5) << "the blow lands at the clip's hit moment";

  // The limit of 1.5 seconds is shorter than the 2.5 seconds between strikes on easy, so the lost
  // health can only come from the first strike.
  ASSERT_TRUE(RunUntil([&] { return health->totalHealth == 4; }, 1.5f));
  EXPECT_EQ(score->actualScore, 15);
  EXPECT_EQ(zombie->scoreText->text, "-5");
  EXPECT_EQ(zombie->scoreText->color, zombie->redScoreColor);

  ASSERT_TRUE(RunUntil([&] { return Played("SFX/zombie_attack") == 2; }, 3));
  EXPECT_NEAR(audio->journal.back().time - first, 2.5, kDt + 1e-6);
}

// On hard a strike is triggered every second, the shortest interval of any difficulty; an
// attack animation that outlasts it swallows the next trigger and the strike never lands.
class HardStrikeTest : public EnemyFixture, public ::testing::WithParamInterface<const char*> {};

// Notes when each strike starts and when the player's health drops, then pairs the two lists by
// index. The pairing works because a blow must land before the next strike starts, which leaves at
// most the last start without a partner.
TEST_P(HardStrikeTest, OnHardEveryTriggeredStrikeLandsWithinItsInterval) {
  const std::string kind = GetParam();
  settings->difficulty = DIFFICULTY::hard;
  EnemyBehaviour* enemy = Spawn(kind, {0, 0, 1.5f});
  const std::string attackClip = "SFX/" + kind + "_attack";
  Frame();
  ASSERT_FLOAT_EQ(enemy->attackTime, 1.0f);
  GameObject* warn = enemy->transform().Find("Model/Warn")->gameObject;
  std::vector<double> triggered, landed;
  std::vector<int> warnedFrames;  // per strike, the frames its warning mark showed before the blow
  int32_t lastHealth = health->totalHealth;
  while (Now() < 30) {
    Frame();
    // The frame run before the loop may already have started the first strike. That start is then
    // noted one frame late, which makes its measured wind-up one frame shorter than the real one.
    if (Played(attackClip.c_str()) > triggered.size()) {
      triggered.push_back(Now());
      warnedFrames.push_back(0);
    }
    // The frame of the blow does not count as a warned frame, even if the mark is still up, and
    // frames before the first noted strike are skipped because there is no counter for them yet.
    if (health->totalHealth < lastHealth) landed.push_back(Now());
    else if (warn->activeInHierarchy() && !warnedFrames.empty()) ++warnedFrames.back();
    lastHealth = health->totalHealth;
  }
  ASSERT_EQ(enemy->state, STATE::attacking);
  ASSERT_GE(triggered.size(), 29u) << "a strike a second for 30 seconds";
  // The last trigger may still be winding up when the run stops.
  ASSERT_GE(landed.size(), triggered.size() - 1) << kind << ": strikes were lost";
  for (size_t i = 0; i < landed.size(); ++i) {
    EXPECT_GT(landed[i], triggered[i]) << kind << " strike " << i;
    EXPECT_LT(landed[i] - triggered[i], 1.0) << kind << " strike " << i << " lands within its interval";
    EXPECT_GE(landed[i] - triggered[i], 0.35) << kind << " strike " << i << ": a wind-up a player can answer";
    EXPECT_GE(warnedFrames[i], 10) << kind << " strike " << i << " is marked during its wind-up";
  }
  // Equal list sizes mean that no strike is winding up, and only then must the mark be hidden. If
  // the run stopped in mid-strike, a visible mark is right.
  EXPECT_FALSE(warn->activeInHierarchy() && landed.size() == triggered.size()) << "the mark goes with the blow";
}

INSTANTIATE_TEST_SUITE_P(Kinds, HardStrikeTest, ::testing::Values("zombie", "robot", "mutant"),
                         [](const auto& i) { return std::string(i.param); });

// The run of 1.5 seconds is long enough for a blow to land but shorter than the 2.5 seconds
// between strikes on easy, so exactly one swing is expected. The text stays empty because no
// points were taken.
TEST_F(EnemyFixture, AStrikeOnAnInvulnerablePlayerTakesNothing) {
  EnemyBehaviour* zombie = Spawn("zombie", {0, 0, 1.5f});
  score->actualScore = 20;
  health->isInvulnerable = true;
  RunSeconds(1.5f);
  EXPECT_EQ(Played("SFX/zombie_attack"), 1u) << "it still swings";
  EXPECT_EQ(health->totalHealth, 5);
  EXPECT_EQ(score->actualScore, 20);
  EXPECT_EQ(zombie->scoreText->text, "");
}

TEST_F(EnemyFixture, AnEnemyLeftAsleepStandsUntilThePlayerComesWithinReach) {
  EnemyBehaviour* zombie = Spawn("zombie", {0, 0, 6});
  Frame();
  const Vector3 at = zombie->transform().position();
  RunSeconds(2);
  EXPECT_EQ(zombie->state, STATE::idle);
  EXPECT_LT(Horizontal(zombie->transform().position(), at), 1e-3f);
  EXPECT_NEAR(zombie->playerDistance, 6, 0.05f) << "a sleeping enemy still measures the player";
  EXPECT_EQ(Played("SFX/zombie_attack"), 0u);

  // The player walks up to the sleeper: with the enemy at 6 and the player at 4.5 they are 1.5
  // apart, the distance at which other tests see an immediate strike.
  MovePlayer({0, 0, 4.5f});
  Frame();
  EXPECT_EQ(zombie->state, STATE::attacking);
  EXPECT_EQ(Played("SFX/zombie_attack"), 1u);
}

// The enemy is never told to chase here; having attacked is enough to make it follow. The player's
// jump to -6 opens a gap of 7.5, well out of reach.
TEST_F(EnemyFixture, AnEnemyThatWasChasingChasesAgainWhenThePlayerStepsOutOfReach) {
  EnemyBehaviour* zombie = Spawn("zombie", {0, 0, 1.5f});
  Frame();
  ASSERT_EQ(zombie->state, STATE::attacking);
  MovePlayer({0, 0, -6});
  Frame();
  EXPECT_EQ(zombie->state, STATE::chasing);
  const float before = zombie->playerDistance;
  RunSeconds(1);
  // At a chase speed of 2.5 a full second would close 2.5 units. Asking for 1.5 leaves room for
  // the time it takes to get going.
  EXPECT_LT(zombie->playerDistance, before - 1.5f) << "walking to the player";
}

struct HelpCase {
  const char* name;
  DIFFICULTY difficulty;
  bool strikes;
};
class EasyModeHelpTest : public EnemyFixture, public ::testing::WithParamInterface<HelpCase> {};

// The enemy reaches the attacking state in each row, so the state alone does not prove a strike;
// the sound and the lost health do. Both are compared as yes or no because on hard a second swing
// starts within the 1.5 seconds.
TEST_P(EasyModeHelpTest, AHelpingEnemyStrikesOnlyAboveEasy) {
  settings->difficulty = GetParam().difficulty;
  EnemyBehaviour* zombie = Spawn("zombie", {0, 0, 1.5f});
  zombie->easyModeHelp = true;
  RunSeconds(1.5f);
  EXPECT_EQ(zombie->state, STATE::attacking);
  EXPECT_EQ(Played("SFX/zombie_attack") > 0, GetParam().strikes);
  EXPECT_EQ(health->totalHealth < 5, GetParam().strikes);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, EasyModeHelpTest,
                         ::testing::Values(HelpCase{"easy", DIFFICULTY::easy, false},
                                           HelpCase{"medium", DIFFICULTY::medium, true},
                                           HelpCase{"hard", DIFFICULTY::hard, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// The enemy is placed 1.5 from the player and woken through its waypoint, so it has both the reach
// and the order to act, and only the jail flag holds it back. The flag must not block damage or
// the report, or the waypoint would wait for it forever.
TEST_F(EnemyFixture, AJailedEnemyNeitherMovesNorStrikesButDiesAndReportsLikeAnyOther) {
  WaypointBehaviour* stop = Stop({{"zombie", {0, 0, 1.5f}}});
  EnemyBehaviour* zombie = EnemyOf(stop, 0);
  zombie->isInJail = true;
  Frame();
  stop->gameObject->SendMessage("ActivateEnemies");
  RunSeconds(2);
  const Vector3 at = zombie->transform().position();
  EXPECT_EQ(Played("SFX/zombie_attack"), 0u);
  EXPECT_EQ(health->totalHealth, 5);
  EXPECT_TRUE(zombie->anim->GetBool("isInJail"));
  RunSeconds(1);
  EXPECT_LT(Horizontal(zombie->transform().position(), at), 1e-3f);

  Kill(zombie);
  Frame();
  EXPECT_EQ(zombie->state, STATE::dead);
  ASSERT_EQ(recorder->arrivals.size(), 1u);
  EXPECT_EQ(recorder->arrivals[0].message, "CheckForWaypointCompletion");
}

TEST_F(EnemyFixture, NothingActsOnceTheRunHasEnded) {
  EnemyBehaviour* zombie = Spawn("zombie", {0, 0, 1.5f});
  // Set before the first frame, because at this distance an enemy would otherwise attack in that
  // frame.
  gc->movementState = GameController::MOVEMENT_STATE::ended;
  RunSeconds(1);
  EXPECT_EQ(zombie->state, STATE::idle);
  EXPECT_EQ(Played("SFX/zombie_attack"), 0u);
}

TEST_F(EnemyFixture, AChaserStopsWhereItIsWhenTheRunEndsInsteadOfWalkingIntoThePlayer) {
  EnemyBehaviour* zombie = Spawn("zombie", {0, 0, 9});
  zombie->StartChasing();
  RunSeconds(1);
  ASSERT_GT(zombie->playerDistance, 4);  // on its way
  gc->movementState = GameController::MOVEMENT_STATE::ended;  // lost: the panel and its advert
  // One frame lets the end of the run take effect before the position is taken. In the 6 seconds
  // that follow, a walker at speed 2.5 could cover 15 units, more than enough to reach the player.
  Frame();
  const Vector3 at = zombie->transform().position();
  RunSeconds(6);
  EXPECT_LT(Vector3::Distance(zombie->transform().position(), at), 0.05f);
}

struct SightCase {
  const char* name;
  const char* kind;
  bool horde;
  bool actsUnseen;
};
class SightTest : public EnemyFixture, public ::testing::WithParamInterface<SightCase> {};

// The camera is a child of the player, so turning the player round takes the enemy out of view.
// Each row first checks what the enemy does unseen, then turns the player back and expects a chase
// from all of them.
TEST_P(SightTest, AnUnseenEnemyHoldsStillUnlessItIsAHordeEnemyOrTheMutant) {
  const SightCase& c = GetParam();
  player->transform.SetRotation(Quaternion::Euler(0, 180, 0));  // looking away
  EnemyBehaviour* enemy = Spawn(c.kind, {0, 0, 8});
  enemy->isHorde = c.horde;
  EXPECT_TRUE(enemy->enemyActivator->isVisible) << "seen from its creation";
  Frame();  // its first frame still counts as seen; it stands, as nobody has woken it
  EXPECT_FALSE(enemy->enemyActivator->isVisible);
  const Vector3 at = enemy->transform().position();
  const float measured = enemy->playerDistance;
  enemy->StartChasing();
  // Stepping back 3 units makes the old distance of 8 out of date even for an enemy that stands
  // still, so an unchanged value proves that no measurement was made.
  MovePlayer({0, 0, -3});
  RunSeconds(1);
  EXPECT_EQ(Horizontal(enemy->transform().position(), at) > 0.5f, c.actsUnseen);
  EXPECT_EQ(enemy->playerDistance != measured, c.actsUnseen) << "a held enemy does not even measure";

  player->transform.SetRotation(Quaternion::identity());
  Frame(2);
  EXPECT_TRUE(enemy->enemyActivator->isVisible);
  RunSeconds(1);
  // Still measured from the first position. Rows that moved while unseen have already covered this
  // distance, so the check mainly concerns those that were held.
  EXPECT_GT(Horizontal(enemy->transform().position(), at), 0.5f) << "seen again, it gives chase";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SightTest,
                         ::testing::Values(SightCase{"zombie", "zombie", false, false},
                                           SightCase{"robot", "robot", false, false},
                                           SightCase{"hordeZombie", "zombie", true, true},
                                           SightCase{"mutant", "mutant", false, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- who hears of a death

struct ReportCase {
  const char* name;
  const char* kind;
  bool horde, minion, lastLevel;
  size_t toWaypoint;
  bool endsLoop;
};
class ReportTest : public EnemyFixture, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTest, ADeathIsReportedToWhoeverWaitsForIt) {
  const ReportCase& c = GetParam();
  // A second recorder, on the controller's object, catches messages sent there, apart from the one
  // Stop puts on the waypoint.
  auto* loop = gc->gameObject->AddComponent<DeathRecorder>();
  GameObject* reCenter = engine.CreateGameObject("ReCenterCanvas");
  reCenter->SetActive(false);
  WaypointBehaviour* stop = Stop({{c.kind, {0, 0, 8}}});
  EnemyBehaviour* enemy = EnemyOf(stop, 0);
  enemy->isHorde = c.horde;
  enemy->isSecondBossMinion = c.minion;
  enemy->lastLevelEnemy = c.lastLevel;
  enemy->reCenterCanvas = reCenter;
  Frame();
  // Put into the loop state by hand, so that finding it in the move state right after the kill
  // shows that this death ended the loop.
  gc->movementState = GameController::MOVEMENT_STATE::loop;
  enemy->StartChasing();
  EXPECT_EQ(reCenter->activeSelf(), c.endsLoop) << "only a mutant shows the re-centering control";

  Kill(enemy);
  Frame();
  // Before the waypoint's own resumption of the ride, one second later.
  EXPECT_EQ(gc->movementState == GameController::MOVEMENT_STATE::move, c.endsLoop);
  RunSeconds(1);
  EXPECT_EQ(recorder->arrivals.size(), c.toWaypoint);
  EXPECT_EQ(loop->arrivals.size(), c.endsLoop ? 1u : 0u);
  EXPECT_FALSE(reCenter->activeSelf());
  EXPECT_EQ(score->enemiesDefeated, 1) << "every kill scores";
}

// The last two rows show that the kind outweighs the horde flag: a mutant ends the loop with or
// without it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReportTest,
    ::testing::Values(ReportCase{"zombie", "zombie", false, false, false, 1, false},
                      ReportCase{"robot", "robot", false, false, false, 1, false},
                      ReportCase{"lastLevelEnemy", "zombie", false, false, true, 0, false},
                      ReportCase{"horde", "robot", true, false, false, 0, false},
                      ReportCase{"capsuleMinionOfAHorde", "zombie", true, true, false, 0, false},
                      ReportCase{"mutant", "mutant", false, false, false, 0, true},
                      ReportCase{"hordeMutant", "mutant", true, false, false, 0, true}),
    [](const auto& i) { return std::string(i.param.name); });

// After the move the two are 1.5 apart, so the enemy does enter the attacking state; the flag
// suppresses the strike, not the state. While idle, its walk parameter rests at 0.1.
TEST_F(EnemyFixture, ALastLevelEnemyNeverStrikesAndIdlesRestlessly) {
  EnemyBehaviour* zombie = Spawn("zombie", {0, 0, 6});
  zombie->lastLevelEnemy = true;
  RunSeconds(0.5f);
  EXPECT_EQ(zombie->state, STATE::idle);
  EXPECT_FLOAT_EQ(zombie->anim->GetFloat("walk"), 0.1f);
  MovePlayer({0, 0, 4.5f});
  RunSeconds(1.5f);
  EXPECT_EQ(zombie->state, STATE::attacking);
  EXPECT_EQ(Played("SFX/zombie_attack"), 0u);
  EXPECT_EQ(health->totalHealth, 5);
}

}  // namespace

namespace {

TEST_F(EnemyFixture, TheFloatingScoreTextFacesThePlayerAndSitsOverTheEnemysHead) {
  // Placed off to the side because enemies are spawned facing -z: straight ahead of the player,
  // the canvas could pass the facing check with hardly any turning.
  EnemyBehaviour* zombie = Spawn("zombie", {3, 0, 8});
  Frame();
  Kill(zombie);
  Frame(3);
  EXPECT_EQ(zombie->scoreText->text, "+10");
  EXPECT_FALSE(zombie->scoreText->gameObject->activeInHierarchy()) << "the points wait for the body to fall";
  RunSeconds(0.8f);
  Transform& canvas = zombie->scoreCanvasAnimator->transform();
  Vector3 toPlayer = (player->transform.position() - canvas.position()).normalized();
  // Both vectors have length 1, so their dot product is 1 only when the canvas points exactly at
  // the player.
  EXPECT_NEAR(Vector3::Dot(canvas.forward(), toPlayer), 1, 1e-4f);

  auto* label = zombie->scoreText->GetComponent<RectTransform>();
  ASSERT_TRUE(zombie->scoreText->gameObject->activeInHierarchy());
  Vector3 head = camera->WorldToScreenPoint(canvas.position());
  Vector2 at = label->GetScreenRect().center();
  EXPECT_NEAR(at.x, head.x, 1);
  EXPECT_NEAR(at.y, head.y, 1);

  // Close by and looking down, the head is near the top of the screen: the text stays
  // below the HUD's top band.
  camera->transform().localRotation = Quaternion::Euler(35, 0, 0);
  MovePlayer({2.2f, 0, 6});
  Frame();
  // Makes sure the head really projects above 80% of the screen height; otherwise the next check
  // could pass without the limit being applied. Screen y grows upward here.
  ASSERT_GT(camera->WorldToScreenPoint(canvas.position()).y, 0.8f * Screen::height);
  EXPECT_NEAR(label->GetScreenRect().center().y, 0.8f * Screen::height, 1);

  player->transform.SetRotation(Quaternion::Euler(0, 180, 0));
  Frame();
  EXPECT_FALSE(zombie->scoreText->enabled()) << "nothing is drawn for a point behind the camera";
}

}  // namespace
