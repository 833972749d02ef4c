// The ride from waypoint to waypoint: arrivals, stops, turns, the progress bar and the
// first-frame set-up.
#include "RideFixture.h"

#include "engine/ui/Image.h"
#include "engine/platform/LocalAdNetwork.h"
#include "save/SavedDataManager.h"
#include "services/AdManager.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Waypoints at W0 (0,0,0), W1 (0,0,10), W2 (10,0,10); the player rides at 3 units/s (0.1 a frame).
struct ArrivalCase {
  float distance;  // from the player to W1 just before the frame
  bool arrives;
};
void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << "distance " << c.distance; }

class ArrivalTest : public RideFixture, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(ArrivalTest, ArrivesOnlyStrictlyWithinHalfAUnitAndMovesOnInTheSameFrame) {
  const ArrivalCase c = GetParam();
  Waypoint({0, 0, 0});
  Waypoint({0, 0, 10});
  Waypoint({10, 0, 10});
  Controller(3);
  Frame();  // first frame: W0 reached, heading for W1
  ASSERT_EQ(gc->destPoint, 1);
  player->transform.SetPosition({0, 0, 10 - c.distance});

  Frame();
  if (c.arrives) {
    EXPECT_EQ(gc->destPoint, 2);
    EXPECT_EQ(gc->waypointsReached, 1);
    // Already one step toward W2 in the frame of arrival.
    Vector3 toW2 = Vector3(10, 0, 10) - Vector3(0, 0, 10 - c.distance);
    Vector3 expected = Vector3(0, 0, 10 - c.distance) + toW2.normalized() * (3 * kDt);
    EXPECT_NEAR(Vector3::Distance(PlayerPosition(), expected), 0, 1e-4f);
  } else {
    EXPECT_EQ(gc->destPoint, 1);
    EXPECT_EQ(gc->waypointsReached, 0);
    EXPECT_NEAR(PlayerPosition().z, 10 - c.distance + 3 * kDt, 1e-4f);
    EXPECT_EQ(PlayerPosition().x, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, ArrivalTest,
                         ::testing::Values(ArrivalCase{0.5f, false}, ArrivalCase{0.49f, true},
                                           ArrivalCase{0.51f, false}, ArrivalCase{0.0f, true}));

// What a flagged W1 does on arrival. W0 (0,0,0), W1 (0,0,4) with one enemy, W2 (10,0,4) to the
// right; W1 is reached after the first turn (0.8 s) is over.
struct StopCase {
  const char* name;
  std::function<void(WaypointBehaviour&)> flags;
  STATE state;       // right after arriving
  bool woken;        // W1's enemy got StartChasing
  bool ridesOn;      // the player keeps moving
  bool turnsToNext;  // the view turns toward W2
  size_t logLines;   // "Ended game or entered in a loop..." lines written
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopTest : public RideFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, FlagsOfTheWaypointReachedDecideTheRide) {
  const StopCase& c = GetParam();
  Waypoint({0, 0, 0});
  WaypointBehaviour* w1 = Waypoint({0, 0, 4}, 1);
  Waypoint({10, 0, 4});
  c.flags(*w1);
  Controller(3);

  ASSERT_TRUE(ArrivedAt(2));
  EXPECT_EQ(gc->movementState, c.state);
  EXPECT_EQ(EnemyOf(w1, 0)->woken, c.woken ? 1 : 0);
  EXPECT_EQ(LogCount(kLoopOrEndLine), c.logLines);

  Vector3 atArrival = PlayerPosition();
  RunSeconds(1.0f);
  EXPECT_EQ(Vector3::Distance(PlayerPosition(), atArrival) > 1, c.ridesOn);
  float yaw = YawOf(player->transform.rotation());
  if (c.turnsToNext) EXPECT_GT(yaw, 80);
  else EXPECT_NEAR(yaw, 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, StopTest,
    ::testing::Values(
        StopCase{"plain", [](WaypointBehaviour&) {}, STATE::move, false, true, true, 0},
        StopCase{"isLocked", [](WaypointBehaviour& w) { w.isLocked = true; }, STATE::shoot, true, false, true, 0},
        StopCase{"forceStop", [](WaypointBehaviour& w) { w.forceStop = true; }, STATE::shoot, true, false, true, 0},
        StopCase{"ignoreLock",
                 [](WaypointBehaviour& w) {
                   w.isLocked = true;
                   w.ignoreLock = true;
                 },
                 STATE::move, true, true, true, 0},
        StopCase{"finalWaypoint",
                 [](WaypointBehaviour& w) {
                   w.isLocked = true;
                   w.finalWaypoint = true;
                 },
                 STATE::ended, true, false, false, 1},
        // Without isLocked or forceStop the final flag means nothing.
        StopCase{"finalWithoutLock", [](WaypointBehaviour& w) { w.finalWaypoint = true; }, STATE::move, false, true,
                 true, 0}),
    [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

TEST_F(RideFixture, AFirstWaypointThatIsAStopHoldsTheRideFromTheFirstFrame) {
  WaypointBehaviour* w0 = Waypoint({0, 0, 0}, 2);
  w0->isLocked = true;
  Waypoint({0, 0, 5});
  Controller(3);

  Frame();
  EXPECT_EQ(gc->movementState, STATE::shoot);
  EXPECT_EQ(gc->destPoint, 1);
  EXPECT_EQ(EnemyOf(w0, 0)->woken, 1);
  EXPECT_EQ(EnemyOf(w0, 1)->woken, 1);
  RunSeconds(2);
  EXPECT_EQ(PlayerPosition(), Vector3::zero());
  EXPECT_EQ(gc->waypointsReached, 0);
}

TEST_F(RideFixture, TheTurnEasesOntoTheNextWaypointAndReseedsTheLook) {
  Waypoint({0, 0, 0});
  Waypoint({10, 0, 0});  // to the right
  Controller(0.5f);
  camera->localRotation = Quaternion::Euler(-30, 0, 0);  // looking up when the ride starts

  Frame();
  float firstStep = YawOf(player->transform.rotation());
  EXPECT_GT(firstStep, 0);
  EXPECT_LT(firstStep, 10);  // eases out: the first step is a small part of the turn
  RunSeconds(0.9f);
  EXPECT_NEAR(YawOf(player->transform.rotation()), 90, 1e-3f);
  EXPECT_LT(Quaternion::Angle(camera->localRotation, Quaternion::identity()), 1e-3f);
  // The look goes on from the new heading, not from where it was seeded at the start.
  EXPECT_LT(Quaternion::Angle(fps->m_MouseLook.m_CharacterTargetRot, player->transform.localRotation), 1e-3f);
}

// W1 is reached at about 0.2 s, while the turn that began at W0 (0.8 s) still runs. With
// ignoreRotation no new turn starts: the running one follows the new destination, lands on it
// at 0.8 s and re-seeds the look. Without it a new turn starts at the arrival and re-seeds later.
class IgnoreRotationTest : public RideFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(IgnoreRotationTest, ARunningTurnFollowsTheNewDestination) {
  const bool ignoreRotation = GetParam();
  Waypoint({0, 0, 0});
  Waypoint({0, 0, 1})->ignoreRotation = ignoreRotation;
  Waypoint({10, 0, 1});
  Controller(3);
  ASSERT_TRUE(ArrivedAt(2));
  ASSERT_LT(engine.time.time, 0.4);
  RunUntil([&] { return engine.time.time >= 0.8 + 2 * kDt; });

  float yawToW2 = YawOf(Quaternion::LookRotation(Vector3(10, 0, 1) - PlayerPosition()));
  EXPECT_NEAR(YawOf(player->transform.rotation()), yawToW2, 0.5f);
  bool reseeded = Quaternion::Angle(fps->m_MouseLook.m_CharacterTargetRot, player->transform.rotation()) < 0.5f;
  EXPECT_EQ(reseeded, ignoreRotation);
}

INSTANTIATE_TEST_SUITE_P(Flag, IgnoreRotationTest, ::testing::Bool());

TEST_F(RideFixture, IgnoreRotationAfterTheTurnIsOverKeepsTheHeading) {
  Waypoint({0, 0, 0});
  Waypoint({0, 0, 5})->ignoreRotation = true;
  Waypoint({10, 0, 5});
  Controller(3);
  ASSERT_TRUE(ArrivedAt(2));
  RunSeconds(1);
  EXPECT_GT(PlayerPosition().x, 2);  // riding sideways toward W2
  EXPECT_NEAR(YawOf(player->transform.rotation()), 0, 1e-3f);
}

TEST_F(RideFixture, TheBarFillsWithArrivalsAndIsFullAtTheLastWaypoint) {
  for (int i = 0; i < 6; ++i) Waypoint({0, 0, static_cast<float>(i)});
  waypoints[5]->isLocked = true;
  waypoints[5]->finalWaypoint = true;
  GameObject* bar = engine.CreateGameObject("Bar");
  auto* fill = bar->AddComponent<Image>();
  fill->fillAmount = 0.7f;
  Controller(3);
  gc->progressFill = fill;

  Frame();
  EXPECT_FLOAT_EQ(fill->fillAmount, 0);
  ASSERT_TRUE(RunUntil([&] { return gc->waypointsReached == 1; }));
  Frame();  // the bar shows the arrivals of the frames before
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.2f);
  ASSERT_TRUE(RunUntil([&] { return gc->movementState == STATE::ended; }));
  Frame();
  EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
  EXPECT_EQ(gc->totalWaypoints, 6);
}

struct DifficultyCase {
  SavedDataManager::DIFFICULTY difficulty;
  int32_t health;
  float attackingTime;
  int32_t pointsGiven;
  int32_t pointsRemoved;
  bool buttonActive;
};
void PrintTo(const DifficultyCase& c, std::ostream* os) { *os << "difficulty " << static_cast<int>(c.difficulty); }

class DifficultyTest : public RideFixture, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(DifficultyTest, SavedSettingsBecomeFactorsButtonAndSensitivity) {
  const DifficultyCase& c = GetParam();
  auto* saved = engine.CreateGameObject("Managers")->AddComponent<SavedDataManager>();
  saved->difficulty = c.difficulty;
  saved->sensibility = 0.75f;
  GameObject* button = engine.CreateGameObject("RotateTowardsEnemyButton");
  button->tag = "RotateTowardsEnemyButton";
  Waypoint({0, 0, 0});
  Waypoint({0, 0, 5});
  Controller();

  Frame();
  EXPECT_EQ(gc->healthFactor, c.health);
  EXPECT_FLOAT_EQ(gc->attackingTimeFactor, c.attackingTime);
  EXPECT_EQ(gc->pointsGivenFactor, c.pointsGiven);
  EXPECT_EQ(gc->pointsRemovedFactor, c.pointsRemoved);
  EXPECT_EQ(button->activeSelf(), c.buttonActive);
  EXPECT_FLOAT_EQ(fps->m_MouseLook.XSensitivity, 0.75f);
  EXPECT_FLOAT_EQ(fps->m_MouseLook.YSensitivity, 0.75f);
  EXPECT_EQ(engine.time.targetFrameRate, 30);
}

using D = SavedDataManager::DIFFICULTY;
INSTANTIATE_TEST_SUITE_P(Levels, DifficultyTest,
                         ::testing::Values(DifficultyCase{D::easy, 0, 0, 0, 0, true},
                                           DifficultyCase{D::medium, 2, 1.0f, 5, 3, false},
                                           DifficultyCase{D::hard, 4, 1.5f, 10, 5, false},
                                           // Outside the three levels nothing changes.
                                           DifficultyCase{static_cast<D>(7), 0, 0, 0, 0, true}));

TEST_F(RideFixture, WithoutAnAdvertManagerTheBannerStepsAreSkipped) {
  Waypoint({0, 0, 0});
  Waypoint({0, 0, 5});
  Controller();
  ASSERT_EQ(AdManager::instance, nullptr);
  Frame(10);
  EXPECT_EQ(LogCount("Disable banner"), 0u);
  EXPECT_GT(PlayerPosition().z, 0.5f);
}

TEST_F(RideFixture, TheMenusBannerIsHiddenOnTheLevelsFirstFrame) {
  auto* network = LocalAdNetwork::Install(engine, {false, "", true});
  engine.CreateGameObject("Managers")->AddComponent<AdManager>();
  Frame();  // the network starts loading
  AdManager::instance->ShowBanner();
  ASSERT_TRUE(RunUntil([&] { return network->bannerVisible(); }, 5));

  Waypoint({0, 0, 0});
  Waypoint({0, 0, 5});
  Controller();
  Frame();
  EXPECT_FALSE(network->bannerVisible());
  EXPECT_EQ(LogCount("Disable banner"), 1u);
  // Hidden, the banner stays loaded and so still reads active, but it is not written again.
  Frame(30);
  EXPECT_TRUE(AdManager::instance->IsBannerActive());
  EXPECT_EQ(LogCount("Disable banner"), 1u);
  EXPECT_EQ(gc->destPoint, 1);

  // A banner that shows again during the level (a menu request answered late) is hidden again.
  network->ShowBanner("MainScreenBanner");
  ASSERT_TRUE(network->bannerVisible());
  Frame();
  EXPECT_FALSE(network->bannerVisible());
  EXPECT_EQ(LogCount("Disable banner"), 2u);
}

// A component that runs the nearest-enemy turn as its own routine, as the shoot button does.
struct TurnRunner : Component {};

struct NearestTurnCase {
  const char* name;
  STATE state;
  int enemies;
  bool turns;
};
void PrintTo(const NearestTurnCase& c, std::ostream* os) { *os << c.name; }

class NearestEnemyTurnTest : public RideFixture, public ::testing::WithParamInterface<NearestTurnCase> {};

TEST_P(NearestEnemyTurnTest, TurnsAboutTheVerticalTowardTheStopsNearestEnemyOnlyWhenShooting) {
  const NearestTurnCase& c = GetParam();
  Waypoint({0, 0, 0});
  WaypointBehaviour* stop = Waypoint({0, 0, 1}, c.enemies);
  stop->isLocked = true;
  Waypoint({0, 0, 10});
  if (c.enemies > 0) {
    // The nearer one stands to the left and above the eye: only its bearing counts.
    EnemyOf(stop, 0)->gameObject->transform.localPosition = {5, 0, 0};
    EnemyOf(stop, 0)->playerDistance = 5;
    EnemyOf(stop, 1)->gameObject->transform.localPosition = {-3, 3, 0};
    EnemyOf(stop, 1)->playerDistance = 3;
  }
  Controller(3);
  ASSERT_TRUE(ArrivedAt(2));
  RunSeconds(1.0f);  // the turn toward W2 is over
  gc->movementState = c.state;
  camera->localRotation = Quaternion::Euler(20, 0, 0);
  fps->ReInitMouseLook();  // the player had tilted the view down
  Quaternion before = player->transform.rotation();

  auto* runner = engine.CreateGameObject("Shooting")->AddComponent<TurnRunner>();
  runner->StartRoutine(gc->RotateTowardsNearestEnemy());
  RunSeconds(0.5f);
  Quaternion q = player->transform.rotation();
  if (c.turns) {
    Vector3 toEnemy = EnemyOf(stop, 1)->gameObject->transform.position() - PlayerPosition();
    toEnemy.y = 0;
    EXPECT_NEAR(YawOf(q), YawOf(Quaternion::LookRotation(toEnemy)), 0.01f);
    EXPECT_NEAR(player->transform.forward().y, 0, 1e-4f);  // no pitch toward the raised enemy
    EXPECT_LT(Quaternion::Angle(camera->localRotation, Quaternion::identity()), 1e-3f);
  } else {
    EXPECT_LT(Quaternion::Angle(q, before), 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(camera->localRotation, Quaternion::identity()), 20, 1e-2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NearestEnemyTurnTest,
                         ::testing::Values(NearestTurnCase{"shooting", STATE::shoot, 2, true},
                                           NearestTurnCase{"moving", STATE::move, 2, false},
                                           NearestTurnCase{"noEnemies", STATE::shoot, 0, false}),
                         [](const ::testing::TestParamInfo<NearestTurnCase>& i) { return std::string(i.param.name); });

}  // namespace
