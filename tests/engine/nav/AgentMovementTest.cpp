/*
 * Walks agents over small level floors at a fixed 30 frames per second and checks arrival times,
 * detours, turning, halting, speed changes, pausing and how agents avoid each other. A case
 * creates floors and agents, sets the agents' fields and destination, ticks the engine, then
 * compares the transforms with what the agents report about themselves, such as velocity and
 * remainingDistance. SetDestination is mostly asserted before a frame has run, so floor and agent
 * must exist by then. Cases that loop over different layouts build an Engine of their own for
 * each, so no floor or agent carries over to the next.
 */
#include <algorithm>
#include <cmath>

#include "NavFixture.h"

using namespace velmora;
using velmora::test::NavFixture;

namespace {
// Leaves height out, so a raised floor or a small vertical offset does not count as distance from
// the goal.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

// Every case walks its own lane at the same time; lanes are far enough apart that the
// crowd never lets them meet.
TEST_F(NavFixture, AgentArrivesInTheTimeItsSpeedAndAccelerationAllow) {
  // One lane: how the agent is set up and how high its floor lies. The limits on time and distance
  // below are worked out from these values.
  struct Case {
    const char* name;
    float speed, distance, stoppingDistance;
    bool autoBraking;
    float floorY;
  };
  const Case cases[] = {
      {"brisk walk", 3.5f, 10, 0, true, 0},    {"slow retreat", 1.0f, 4, 0, true, 0},
      {"stops short", 3.5f, 10, 2, true, 0},   {"no braking", 3.5f, 10, 0, false, 0},
      {"raised floor", 3.5f, 10, 0, true, 1.5f},
  };
  const int n = static_cast<int>(std::size(cases));
  std::vector<NavMeshAgent*> agents;
  std::vector<Vector3> goals;
  for (int i = 0; i < n; ++i) {
    const Case& c = cases[i];
    // Floors are 4 m wide and their centres 12 m apart, so 8 m lie between neighbours: the first
    // spans x -2 to 2, the second 10 to 14.
    float x = i * 12.0f;
    Floor({x, c.floorY, 0}, {4, 0, 16});
    // Start and goal lie evenly about z = 0. The longest walk, 10 m, runs from -5 to 5 on a floor
    // that reaches from -8 to 8, so the floor's ends do not disturb it.
    Vector3 start{x, c.floorY, -c.distance / 2}, goal{x, c.floorY, c.distance / 2};
    NavMeshAgent* a = Agent(start);
    a->speed = c.speed;
    a->stoppingDistance = c.stoppingDistance;
    a->autoBraking = c.autoBraking;
    ASSERT_TRUE(a->SetDestination(goal)) << c.name;
    agents.push_back(a);
    goals.push_back(goal);
  }
  // -1 means not halted yet. It also keeps the first halting time, since a lane is written only
  // while its value is negative.
  std::vector<float> arrival(n, -1);
  float t = 0;
  Run(8, [&] {
    t += DT;
    for (int i = 0; i < n; ++i) {
      NavMeshAgent* a = agents[i];
      float left = Flat(a->transform().position(), goals[i]);
      // Zero velocity alone would also fit an agent that has not set off yet, so it must be near
      // its stopping point as well.
      if (arrival[i] < 0 && left < cases[i].stoppingDistance + 0.25f && a->velocity.magnitude() == 0)
        arrival[i] = t;
    }
    return false;
  });
  for (int i = 0; i < n; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    NavMeshAgent* a = agents[i];
    float walked = c.distance - c.stoppingDistance;
    // For the lane that stops short this is (10 - 2) / 3.5, about 2.29 s.
    float fastest = walked / c.speed;  // no agent beats its top speed
    // Speeding up costs speed / (2 acceleration), braking as much again.
    float slack = (c.autoBraking ? 1.0f : 0.5f) * c.speed / a->acceleration + 0.15f;
    ASSERT_GT(arrival[i], 0) << "never halted";
    EXPECT_GE(arrival[i], fastest);
    EXPECT_LE(arrival[i], fastest + slack);
    Vector3 p = a->transform().position();
    float left = Flat(p, goals[i]);
    EXPECT_GE(left, c.stoppingDistance - 0.05f);
    // Without braking the agent halts within one step short of its stopping point.
    EXPECT_LE(left, c.stoppingDistance + (c.autoBraking ? 0.05f : c.speed * DT + 0.02f));
    EXPECT_NEAR(p.y, c.floorY, 0.01f) << "feet on the floor, not on the voxels above it";
    EXPECT_NEAR(a->remainingDistance, Vector3::Distance(p, goals[i]), 0.15f);
    EXPECT_TRUE(a->hasPath);
    EXPECT_FALSE(a->pathPending);
  }
}

// Both heights must force the same detour: a curb low enough to step over still blocks the way
// when it is an obstacle. The planned path is checked first, then the walk itself frame by frame.
TEST_F(NavFixture, AgentWalksAroundAWallOrACurbAndNeverThroughIt) {
  struct Case {
    const char* name;
    float height;
  };
  for (Case c : {Case{"wall", 2.0f}, Case{"curb lower than a step", 0.2f}}) {
    SCOPED_TRACE(c.name);
    Engine world;
    NavMeshService* service = NavMeshService::Install(world);
    auto* floor = world.CreateGameObject("Floor")->AddComponent<NavMeshSurface>();
    floor->size = {20, 0, 20};
    auto* wall = world.CreateGameObject("Wall");
    // The obstacle is centred on its object, so raising it by half its height stands it on the
    // floor.
    wall->transform.localPosition = {0, c.height / 2, 0};
    wall->AddComponent<NavMeshObstacle>()->size = {10, c.height, 0.4f};
    auto* go = world.CreateGameObject("Agent");
    go->transform.localPosition = {0, 0, -4};
    auto* agent = go->AddComponent<NavMeshAgent>();

    std::vector<Vector3> corners;
    ASSERT_TRUE(service->CalculatePath({0, 0, -4}, {0, 0, 4}, corners));
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
    // The wall's end is at x = 5. Even a path that touches its corners measures 6.28 + 0.4 + 6.28,
    // about 12.96 m, so 12.5 m cannot be reached by cutting through.
    EXPECT_GT(length, 12.5f) << "around the end of the wall, not 8 m straight through";

    ASSERT_TRUE(agent->SetDestination({0, 0, 4}));
    world.Tick(DT);
    // Read after a single frame, while the agent has hardly moved, so the whole path should still
    // lie ahead of it.
    EXPECT_NEAR(agent->remainingDistance, length, 0.3f) << "along the path, not the straight line";
    bool arrived = false;
    for (int frame = 0; frame < 8 * 30 && !arrived; ++frame) {
      world.Tick(DT);
      Vector3 p = go->transform.position();
      // The mesh keeps its 0.4 m agent radius off the wall, less a little outline smoothing.
      float clearance = std::hypot(std::max(0.0f, std::fabs(p.x) - 5), std::max(0.0f, std::fabs(p.z) - 0.2f));
      ASSERT_GE(clearance, 0.3f) << "against or inside the wall at (" << p.x << ", " << p.z << ") in frame "
                                 << frame;
      arrived = Vector3::Distance(p, {0, 0, 4}) < 0.1f;
    }
    EXPECT_TRUE(arrived);
  }
}

TEST_F(NavFixture, AgentTurnsTowardWhereItWalksNoFasterThanItsAngularSpeed) {
  Floor({0, 0, 0}, {30, 0, 10});
  NavMeshAgent* turning = Agent({-12, 0, 2}, "Turning");
  NavMeshAgent* fixed = Agent({-12, 0, -2}, "Fixed");
  // The second agent walks the same way but leaves its rotation alone, which shows that the
  // turning comes from updateRotation and not from the movement.
  fixed->updateRotation = false;
  for (NavMeshAgent* a : {turning, fixed}) {
    a->transform().localRotation = Quaternion::Euler(0, 180, 0);  // facing away (-z)
    ASSERT_TRUE(a->SetDestination(a->transform().position() + Vector3{20, 0, 0}));
  }
  Run(0.5f);
  float turned = Quaternion::Angle(turning->transform().rotation(), Quaternion::Euler(0, 180, 0));
  EXPECT_GT(turned, 30);
  // 120 degrees per second for half a second allows 60 degrees, plus half a degree of tolerance.
  // The full turn from -z to +x is 90, so it cannot be finished yet.
  EXPECT_LE(turned, 120 * 0.5f + 0.5f);
  Run(2);
  EXPECT_LT(Vector3::Angle(turning->transform().forward(), Vector3::right()), 1);
  EXPECT_EQ(fixed->transform().rotation(), Quaternion::Euler(0, 180, 0));
}

TEST_F(NavFixture, StoppedAgentHaltsAtOnceKeepsItsPathAndWalksOnWhenReleased) {
  Floor({0, 0, 0}, {6, 0, 24});
  NavMeshAgent* a = Agent({0, 0, -10});
  ASSERT_TRUE(a->SetDestination({0, 0, 10}));
  Run(1);
  ASSERT_GT(a->velocity.magnitude(), 3);

  a->isStopped = true;
  // The stop takes effect in the next frame, so the position to hold is read after that frame and
  // not before it.
  Run(DT);
  Vector3 held = a->transform().position();
  float remaining = a->remainingDistance;
  EXPECT_EQ(a->velocity.magnitude(), 0);
  Run(1);
  EXPECT_EQ(a->transform().position(), held);
  // Stopping is a pause: path and remaining distance survive it, and clearing the flag is enough
  // to walk on without a new SetDestination.
  EXPECT_TRUE(a->hasPath);
  EXPECT_NEAR(a->remainingDistance, remaining, 1e-4f);

  a->isStopped = false;
  Run(7);
  EXPECT_LT(Vector3::Distance(a->transform().position(), {0, 0, 10}), 0.05f);
}

TEST_F(NavFixture, SpeedChangedWhileWalkingTakesEffect) {
  Floor({0, 0, 0}, {6, 0, 40});
  NavMeshAgent* a = Agent({0, 0, -18});
  a->speed = 1;
  ASSERT_TRUE(a->SetDestination({0, 0, 18}));
  // Measures the straight line between two positions, which equals the way walked because this
  // lane has no corners.
  auto walkedIn = [&](float seconds) {
    Vector3 from = a->transform().position();
    Run(seconds);
    return Vector3::Distance(from, a->transform().position());
  };
  Run(0.5f);  // up to speed
  EXPECT_NEAR(walkedIn(1), 1.0f, 0.03f);
  a->speed = 4;
  // Half a second to reach the new speed, so that the measured second is walked at a steady pace
  // and not while speeding up.
  Run(0.5f);
  EXPECT_NEAR(walkedIn(1), 4.0f, 0.1f);
  a->speed = 0;  // part of the enemies' way of stopping
  // One frame lets the zero speed take hold; from then on the agent must not move at all, hence
  // the exact comparison.
  Run(DT);
  EXPECT_EQ(walkedIn(0.5f), 0);
  EXPECT_EQ(a->velocity.magnitude(), 0);
}

TEST_F(NavFixture, AtTimeScaleZeroAgentsDoNotMove) {
  Floor({0, 0, 0}, {6, 0, 24});
  NavMeshAgent* walking = Agent({-1, 0, -10}, "Walking");
  NavMeshAgent* waiting = Agent({1, 0, -10}, "Waiting");
  ASSERT_TRUE(walking->SetDestination({-1, 0, 10}));
  Run(0.5f);
  Vector3 held = walking->transform().position();

  e.time.timeScale = 0;
  ASSERT_TRUE(waiting->SetDestination({1, 0, 10}));
  Run(1);
  EXPECT_EQ(walking->transform().position(), held);
  EXPECT_EQ(waiting->transform().position(), (Vector3{1, 0, -10}));
  // The request is accepted while time stands still but stays pending, since no path is worked out
  // until time runs again.
  EXPECT_TRUE(waiting->pathPending);

  e.time.timeScale = 1;
  Run(1);
  EXPECT_GT(walking->transform().position().z, held.z + 2);
  // This agent starts from rest, so it is asked for 1.5 m in the second, less than the 2 m of the
  // one that was already walking.
  EXPECT_GT(waiting->transform().position().z, -8.5f);
}

TEST_F(NavFixture, TwoAgentsKeepApartWhenTheyShareAGoalOrMeetHeadOn) {
  struct Case {
    const char* name;
    // Goals are compared later to tell the two kinds of meeting apart, so agents that share a goal
    // need exactly equal values here.
    Vector3 startA, goalA, startB, goalB;
  };
  const Case cases[] = {
      {"same goal", {-1.5f, 0, -6}, {0, 0, 6}, {1.5f, 0, -6}, {0, 0, 6}},
      {"head-on", {0, 0, -6}, {0, 0, 6}, {0, 0, 6}, {0, 0, -6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine world;
    NavMeshService::Install(world);
    world.CreateGameObject("Floor")->AddComponent<NavMeshSurface>()->size = {12, 0, 20};
    auto make = [&world](Vector3 at) {
      auto* go = world.CreateGameObject("Agent");
      // Placed before the component is added, so the agent never finds its object at the origin.
      go->transform.localPosition = at;
      return go->AddComponent<NavMeshAgent>();
    };
    NavMeshAgent* a = make(c.startA);
    NavMeshAgent* b = make(c.startB);
    ASSERT_TRUE(a->SetDestination(c.goalA));
    ASSERT_TRUE(b->SetDestination(c.goalB));
    float closest = 1e9f;
    for (int frame = 0; frame < 8 * 30; ++frame) {
      world.Tick(DT);
      // Taken in every frame, because the agents are closest while passing and the end positions
      // alone would not show an overlap.
      closest = std::min(closest, Flat(a->transform().position(), b->transform().position()));
    }
    // Radii 0.5 each: 1 m apart when touching; the crowd resolves overlaps softly.
    EXPECT_GT(closest, 0.85f);
    if (c.goalA == c.goalB) {
      // Both cannot stand on the goal: the two distances together are never less than the gap
      // between the agents, about 1 m. The limit of 2.5 m leaves room for jostling.
      EXPECT_LT(Flat(a->transform().position(), c.goalA) + Flat(b->transform().position(), c.goalB), 2.5f);
    } else {
      EXPECT_LT(Flat(a->transform().position(), c.goalA), 0.3f);
      EXPECT_LT(Flat(b->transform().position(), c.goalB), 0.3f);
    }
  }
}

// The enemies' use: a new destination (the player) every frame, across a level full of
// obstacles. Each agent must keep a whole path rather than a fresh partial one each frame.
TEST_F(NavFixture, AgentsChasingATargetThatMovesEveryFrameCatchUpAcrossObstacles) {
  ObstacleField();
  std::vector<NavMeshAgent*> chasers;
  for (int i = 0; i < 12; ++i) {
    // Three rows of four, 2 m apart, in the corner from (-28, -28) to (-22, -24), while the target
    // moves beyond the walls at z = 18.
    NavMeshAgent* a = Agent({-28.0f + (i % 4) * 2, 0, -28.0f + (i / 4) * 2});
    a->speed = 2.5f;
    a->stoppingDistance = 1.5f;
    chasers.push_back(a);
  }
  // The target walks a circle behind the walls at 1 m/s.
  float t = 0;
  Vector3 target;
  Run(40, [&] {
    t += DT;
    // The target starts near x = 20. After 40 s the angle is 2 radians, which puts it at about x =
    // -8.3, z = 25.8.
    target = {20 * std::cos(t / 20), 0, 24 + 2 * std::sin(t / 20)};
    for (NavMeshAgent* a : chasers) a->SetDestination(target);
    return false;
  });
  int near = 0;
  // Twelve agents 1 m wide do not fit on a ring of radius 1.5 m, which is about 9.4 m round, so
  // the later ones queue further out and 6 m counts as caught up.
  for (NavMeshAgent* a : chasers) near += Vector3::Distance(a->transform().position(), target) < 6.0f;
  EXPECT_EQ(near, 12) << "every chaser should have caught up";
}
