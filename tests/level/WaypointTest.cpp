// A stop's enemy group: the nearest living enemy, waking, counting down and clearing away.
#include "RideFixture.h"

#include "enemies/EnemyBehaviour.h"

using namespace velmora;
using namespace velmora::test;

namespace {

struct Member {
  float distance;
  int32_t health;
  bool destroyed = false;
};

struct NearestCase {
  const char* name;
  std::vector<Member> group;
  int expected;  // index in the group, -1 for none
};
void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

class NearestEnemyTest : public RideFixture, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NearestEnemyTest, PicksTheNearestLivingEnemy) {
  const NearestCase& c = GetParam();
  WaypointBehaviour* w = Waypoint({0, 0, 0}, static_cast<int>(c.group.size()));
  for (size_t i = 0; i < c.group.size(); ++i) {
    FakeEnemy* e = EnemyOf(w, static_cast<int>(i));
    e->playerDistance = c.group[i].distance;
    e->health = c.group[i].health;
  }
  std::vector<GameObject*> members(w->enemyChildsList.size());
  for (size_t i = 0; i < members.size(); ++i) members[i] = w->enemyChildsList[i].get();
  for (size_t i = 0; i < c.group.size(); ++i)
    if (c.group[i].destroyed) engine.Destroy(members[i]);
  Frame();  // destructions at the end of this frame
  Frame();  // the waypoint's own choice, every frame

  EXPECT_EQ(w->childCount, static_cast<int32_t>(c.group.size()));
  GameObject* expected = c.expected < 0 ? nullptr : members[static_cast<size_t>(c.expected)];
  EXPECT_EQ(w->nearestEnemy.get(), expected);
  EXPECT_EQ(w->GetNearestEnemy(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, NearestEnemyTest,
    ::testing::Values(NearestCase{"empty", {}, -1},
                      NearestCase{"tieKeepsTheFirst", {{4, 1}, {4, 1}}, 0},
                      NearestCase{"nearerLater", {{6, 1}, {2, 1}, {3, 1}}, 1},
                      NearestCase{"deadNearerIsSkipped", {{5, 1}, {1, 0}}, 0},
                      NearestCase{"deadFirstIsReplaced", {{1, 0}, {5, 1}}, 1},
                      NearestCase{"allDeadGivesTheLast", {{1, 0}, {2, 0}, {3, 0}}, 2},
                      NearestCase{"allDeadLastGoneGivesTheLastLeft", {{1, 0}, {2, 0}, {3, 0, true}}, 1},
                      NearestCase{"destroyedFirst", {{1, 1, true}, {5, 1}}, 1},
                      NearestCase{"allDestroyed", {{1, 1, true}, {2, 1, true}}, -1}),
    [](const ::testing::TestParamInfo<NearestCase>& i) { return std::string(i.param.name); });

TEST_F(RideFixture, TheLastDeathOfAGroupResumesTheRideAndClearsTheGroupTenSecondsLater) {
  Waypoint({0, 0, 0});
  WaypointBehaviour* stop = Waypoint({0, 0, 1}, 3);
  stop->isLocked = true;
  Waypoint({0, 0, 10});
  Controller(3);
  ASSERT_TRUE(ArrivedAt(2));
  ASSERT_EQ(gc->movementState, STATE::shoot);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(EnemyOf(stop, i)->woken, 1);
  std::vector<Ref<GameObject>> group = stop->enemyChildsList;

  // Dying enemies report to their parent by name.
  stop->gameObject->SendMessage("CheckForWaypointCompletion");
  stop->gameObject->SendMessage("CheckForWaypointCompletion");
  RunSeconds(2);
  EXPECT_EQ(gc->movementState, STATE::shoot);
  EXPECT_EQ(stop->childCount, 1);

  stop->gameObject->SendMessage("CheckForWaypointCompletion");
  RunSeconds(0.9f);
  EXPECT_EQ(gc->movementState, STATE::shoot);  // the ride goes on after delayTime (1 s)
  RunSeconds(0.2f);
  EXPECT_EQ(gc->movementState, STATE::move);
  RunSeconds(8.7f);
  for (auto& e : group) EXPECT_TRUE(e);
  RunSeconds(0.4f);
  for (auto& e : group) EXPECT_FALSE(e);
  EXPECT_EQ(stop->enemyChildsList.size(), 3u);  // the list keeps its entries
  EXPECT_EQ(stop->nearestEnemy.get(), nullptr);
}

TEST_F(RideFixture, AnIgnoreLockGroupResumesTheRideWhereverItIsWhenItsLastEnemyDies) {
  Waypoint({0, 0, 0});
  WaypointBehaviour* passed = Waypoint({0, 0, 1}, 1);
  passed->isLocked = true;
  passed->ignoreLock = true;
  Waypoint({0, 0, 2})->isLocked = true;  // a stop with no enemies of its own
  Waypoint({0, 0, 8});
  Controller(3);
  ASSERT_TRUE(ArrivedAt(3));
  EXPECT_EQ(EnemyOf(passed, 0)->woken, 1);
  ASSERT_EQ(gc->movementState, STATE::shoot);
  RunSeconds(3);
  EXPECT_EQ(gc->movementState, STATE::shoot);  // held: nothing of its own resumes it

  passed->gameObject->SendMessage("CheckForWaypointCompletion");
  RunSeconds(1.1f);
  EXPECT_EQ(gc->movementState, STATE::move);
  RunSeconds(0.5f);
  EXPECT_GT(PlayerPosition().z, 2.5f);
}

TEST_F(RideFixture, AStopShotClearBeforeTheRideGetsThereNeitherReleasesTheCurrentStopNorHoldsTheRideThere) {
  // A player can pick off the next stop's enemies while standing at this one, or on the way in.
  Waypoint({0, 0, 0});
  WaypointBehaviour* here = Waypoint({0, 0, 1}, 1);
  here->isLocked = true;
  WaypointBehaviour* ahead = Waypoint({0, 0, 6}, 2);
  ahead->isLocked = true;
  Waypoint({0, 0, 12});
  Controller(3);
  ASSERT_TRUE(ArrivedAt(2));
  ahead->gameObject->SendMessage("CheckForWaypointCompletion");
  ahead->gameObject->SendMessage("CheckForWaypointCompletion");
  RunSeconds(3);
  EXPECT_EQ(gc->movementState, STATE::shoot);
  EXPECT_LT(PlayerPosition().z, 1.5f) << "this stop's own enemy still stands";

  here->gameObject->SendMessage("CheckForWaypointCompletion");
  ASSERT_TRUE(ArrivedAt(3));
  EXPECT_EQ(gc->movementState, STATE::shoot);
  EXPECT_EQ(EnemyOf(ahead, 0)->woken, 0) << "nobody left to wake";
  RunSeconds(1.1f);
  EXPECT_EQ(gc->movementState, STATE::move) << "the cleared stop lets the ride on after delayTime";
  RunSeconds(0.5f);
  EXPECT_GT(PlayerPosition().z, 6.5f);
}

TEST_F(RideFixture, ALossInTheMomentBeforeTheRideGoesOnHoldsItUntilTheReviveThenItGoesOn) {
  // A robot's orb still in flight when its group's last enemy dies takes the last health.
  Waypoint({0, 0, 0});
  WaypointBehaviour* stop = Waypoint({0, 0, 1}, 1);
  stop->isLocked = true;
  Waypoint({0, 0, 10});
  Controller(3);
  ASSERT_TRUE(ArrivedAt(2));
  stop->gameObject->SendMessage("CheckForWaypointCompletion");
  RunSeconds(0.5f);
  controllerObject->SendMessage("LoseGame");
  const Vector3 lostAt = PlayerPosition();
  RunSeconds(2);
  EXPECT_EQ(gc->movementState, STATE::ended) << "no ride behind the lose panel";
  EXPECT_EQ(PlayerPosition(), lostAt);

  controllerObject->SendMessage("Revive");
  RunSeconds(1);
  EXPECT_EQ(gc->movementState, STATE::move) << "the ride does not stand for good at a cleared stop";
  EXPECT_GT(PlayerPosition().z, lostAt.z + 1);
}

}  // namespace

namespace {

// The game's own enemies as a group: the waypoint wakes them and reads their distance and
// health through the same interface as the stand-ins above.
TEST_F(RideFixture, AGroupOfEnemyBehavioursIsWokenAndTheNearestLivingOneChosen) {
  GameObject* stopObject = engine.CreateGameObject("Stop", &path->transform);
  std::vector<EnemyBehaviour*> enemies;
  for (int i = 0; i < 3; ++i)
    enemies.push_back(engine.CreateGameObject("Zombie" + std::to_string(i), &stopObject->transform)
                          ->AddComponent<EnemyBehaviour>());
  auto* stop = stopObject->AddComponent<WaypointBehaviour>();
  ASSERT_EQ(stop->childCount, 3);

  stop->ActivateEnemies();
  for (auto* e : enemies) EXPECT_EQ(e->state, EnemyBehaviour::ENEMY_STATE::chasing);
  enemies[0]->playerDistance = 9;
  enemies[1]->playerDistance = 2;
  enemies[1]->health = 0;  // nearest, but dead
  enemies[2]->playerDistance = 4;
  EXPECT_EQ(stop->GetNearestEnemy(), enemies[2]->gameObject);
}

}  // namespace
