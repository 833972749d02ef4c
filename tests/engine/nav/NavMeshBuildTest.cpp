/*
 * Checks how the navigation mesh is built from enabled surfaces and obstacles, and what agents and
 * queries then find on it. A test places floors through the fixture, then either calls the
 * service's Build itself or lets a scene load or running frames bring the mesh up to date. Results
 * are read back from SamplePosition, CalculatePath, the build counter, the log and the agents'
 * positions. Where the mesh updates by itself, the counter is read before the change, so the tests
 * pin down how many builds it costs as well as the result.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "NavFixture.h"

using namespace velmora;
using velmora::test::NavFixture;

TEST_F(NavFixture, LargeLevelBuildsFastAndKeepsAgentsOutOfItsObstacles) {
  std::vector<Vector3> crates = ObstacleField();

  std::vector<double> ms;
  // An odd number of builds makes ms[3] the median after sorting, so one slow run cannot fail the
  // time limit.
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(nav->Build());
    ms.push_back(nav->lastBuildMilliseconds());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("[ navmesh ] 60 x 60 m, 30 obstacles: %d polygons, median build %.2f ms (min %.2f, max %.2f)\n",
              nav->polygonCount(), ms[3], ms.front(), ms.back());
  EXPECT_LT(ms[3], 200.0);

  // A crate is 2 m wide, so however it is turned its sides come no nearer to its centre than 1 m.
  // The sampled point must lie at least another 0.3 m out.
  for (Vector3 c : crates) {
    Vector3 hit;
    ASSERT_TRUE(nav->SamplePosition({c.x, 0, c.z}, 3, hit));
    EXPECT_GT(std::hypot(hit.x - c.x, hit.z - c.z), 1.0f + 0.3f) << "inside a crate's footprint";
  }
  std::vector<Vector3> corners;
  EXPECT_TRUE(nav->CalculatePath({-29, 0, -29}, {29, 0, 29}, corners));
}

TEST_F(NavFixture, MeshIsBuiltOnceWhenASceneLoadsAndAgentsStandOnIt) {
  e.buildScenes = {"", "arena"};
  e.sceneBuilder = [](Engine& engine, int) {
    // The agent is created before any tile, so waking is held back until the whole scene exists.
    engine.SuspendAwake();
    auto* agentObject = engine.CreateGameObject("Enemy");
    agentObject->transform.localPosition = {1, 2, 1};  // the loader places it above the floor
    agentObject->AddComponent<NavMeshAgent>();
    for (int i = 0; i < 3; ++i) {
      auto* tile = engine.CreateGameObject("Tile");
      tile->transform.localPosition = {0, 0, i * 10.0f};
      tile->AddComponent<NavMeshSurface>();
    }
    // The loop walks a copy of the roots, so an Awake that creates or removes a root cannot upset
    // the iteration.
    for (GameObject* root : std::vector<GameObject*>(engine.roots())) engine.AwakeTree(root);
    engine.ResumeAwake();
    return true;
  };
  int before = nav->buildCount();
  ASSERT_TRUE(e.LoadSceneImmediately(1));
  // Three surfaces wake during the load, yet they must share a single build.
  EXPECT_EQ(nav->buildCount(), before + 1);
  auto* agent = e.FindObjectOfType<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_TRUE(agent->isOnNavMesh);
  // The agent was placed at y = 2 and no frame has been run here since the load, so loading itself
  // must set it down on the floor.
  EXPECT_EQ(agent->transform().position(), (Vector3{1, 0, 1}));
  Run(1);
  EXPECT_EQ(nav->buildCount(), before + 1);
  EXPECT_EQ(e.log.Count("NavMesh built: " + std::to_string(nav->polygonCount()) +
                        " polygons from 3 surfaces and 0 obstacles"),
            1u);
}

TEST_F(NavFixture, SurfaceEnabledLaterIsWalkedOnAfterTheNextFrame) {
  // The two floors cover z from -10 to -2 and from 2 to 10. The bridge covers -2.25 to 2.25 and so
  // overlaps each by 0.25 m once it is active.
  Floor({0, 0, -6}, {6, 0, 8});
  Floor({0, 0, 6}, {6, 0, 8});
  NavMeshSurface* bridge = Floor({0, 0, 0}, {2, 0, 4.5f});
  bridge->gameObject->SetActive(false);
  NavMeshAgent* a = Agent({0, 0, -8});
  Vector3 goal{0, 0, 8};
  auto chase = [&] {
    a->SetDestination(goal);  // as a chasing enemy does, every frame
    return false;
  };
  Run(4, chase);
  // The near floor ends at z = -2; the limit leaves half a metre of slack.
  EXPECT_LT(a->transform().position().z, -1.5f) << "stops at the gap's edge";

  int builds = nav->buildCount();
  bridge->gameObject->SetActive(true);
  Run(5, chase);
  // Asking for a path in each of the 150 frames must not cause further builds.
  EXPECT_EQ(nav->buildCount(), builds + 1);
  EXPECT_LT(Vector3::Distance(a->transform().position(), goal), 0.05f);
}

TEST_F(NavFixture, AgentWithNothingToWalkOnStaysWhereItIsAndSaysWhy) {
  NavMeshAgent* a = Agent({0, 3, 0}, "Lost");
  EXPECT_FALSE(a->SetDestination({0, 0, 5}));
  Run(1);
  EXPECT_FALSE(a->isOnNavMesh);
  EXPECT_EQ(a->transform().position(), (Vector3{0, 3, 0}));
  EXPECT_TRUE(e.log.Contains("NavMesh: no NavMeshSurface is enabled; agents stay where they are"));

  // This floor starts at x = 45. A mesh now exists, so the agent has a different reason to report
  // than before.
  Floor({50, 0, 0}, {10, 0, 10});  // far out of reach
  Run(1);
  EXPECT_FALSE(a->isOnNavMesh);
  EXPECT_EQ(e.log.Count("NavMeshAgent on /Lost: no navmesh within reach of (0.00, 3.00, 0.00)"), 1u)
      << "said once, not every frame";
  EXPECT_FALSE(a->SetDestination({50, 0, 0}));
}

TEST_F(NavFixture, SampledPointsStandOnTheTopFaceOfTurnedTiltedAndStackedFloors) {
  struct Box {
    Vector3 center, size, euler;
  };
  const Box boxes[] = {
      {{0, 0, 0}, {10, 0.2f, 10}, {0, 35, 0}},     // turned
      {{20, 1, 0}, {6, 0.4f, 12}, {12, -40, 0}},   // a ramp, turned and tilted
      {{0, 3, 0}, {5, 0, 5}, {0, 10, 0}},          // a deck over the turned floor
      {{-18, 0.5f, 4}, {8, 1, 3}, {-8, 0, 15}},    // rolled and tilted the other way
  };
  for (const Box& b : boxes) Floor(b.center, b.size)->transform().localRotation = Quaternion::Euler(b.euler.x, b.euler.y, b.euler.z);
  ASSERT_TRUE(nav->Build());
  // The height of a box's top face over (x, z).
  auto faceY = [](const Box& b, float x, float z) {
    // Solves the plane of the top face for y, given its normal n and the face's midpoint. A level
    // box 0.2 high at y = 0 has n = (0, 1, 0) and top.y = 0.1, so the result is 0.1 everywhere.
    // The normal must not be horizontal, as n.y is the divisor.
    Quaternion r = Quaternion::Euler(b.euler.x, b.euler.y, b.euler.z);
    Vector3 n = r * Vector3::up(), top = b.center + n * (b.size.y / 2);
    return top.y - (n.x * (x - top.x) + n.z * (z - top.z)) / n.y;
  };
  struct Probe {
    const char* name;
    int box;
    float x, z, aboveBy;
  };
  // Each probe starts a little above the face it should land on. Two share x and z: the one
  // starting at y = 3.4 must find the deck, the one at 0.5 the floor beneath it.
  const Probe probes[] = {
      {"middle of the turned floor", 0, 0.5f, -1, 0.5f}, {"near a corner of the turned floor", 0, 3.5f, 0.5f, 0.5f},
      {"foot of the ramp", 1, 18.5f, -2, 0.3f},          {"top of the ramp", 1, 22, 3, 0.3f},
      {"on the deck", 2, 0.5f, 0.5f, 0.4f},              {"under the deck", 0, 0.5f, 0.5f, 0.4f},
      {"rolled floor", 3, -17, 4.5f, 0.3f},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    const Box& b = boxes[p.box];
    float y = faceY(b, p.x, p.z);
    Vector3 hit;
    ASSERT_TRUE(nav->SamplePosition({p.x, y + p.aboveBy, p.z}, 1, hit));
    // The face's height is taken at the hit's own x and z, because a sample may shift sideways and
    // on a ramp that changes the height.
    EXPECT_NEAR(hit.y, faceY(b, hit.x, hit.z), 1e-3f) << "feet on the face, not on the voxels above it";
  }
}
