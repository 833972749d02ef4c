/*
 * Builds navmeshes from surfaces and obstacles made in code and checks speed, clearance, when a
 * rebuild happens and what is logged when there is nothing to walk on. Meshes come about in two
 * ways here: by calling Build directly, or by the service itself as a scene loads or a surface is
 * enabled. buildCount, read before and after, tells whether a change led to exactly one build.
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
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(nav->Build());
    ms.push_back(nav->lastBuildMilliseconds());
  }
  // Sorted so that ms[3] is the median of the seven: one slow run on a busy machine does not fail
  // the test.
  std::sort(ms.begin(), ms.end());
  std::printf("[ navmesh ] 60 x 60 m, 30 obstacles: %d polygons, median build %.2f ms (min %.2f, max %.2f)\n",
              nav->polygonCount(), ms[3], ms.front(), ms.back());
  EXPECT_LT(ms[3], 200.0);

  for (Vector3 c : crates) {
    Vector3 hit;
    ASSERT_TRUE(nav->SamplePosition({c.x, 0, c.z}, 3, hit));
    // A crate reaches at least 1 m from its centre in every direction, however it is turned. The
    // further 0.3 m is the agent's clearance, less some smoothing of the outline.
    EXPECT_GT(std::hypot(hit.x - c.x, hit.z - c.z), 1.0f + 0.3f) << "inside a crate's footprint";
  }
  std::vector<Vector3> corners;
  EXPECT_TRUE(nav->CalculatePath({-29, 0, -29}, {29, 0, 29}, corners));
}

TEST_F(NavFixture, MeshIsBuiltOnceWhenASceneLoadsAndAgentsStandOnIt) {
  e.buildScenes = {"", "arena"};
  e.sceneBuilder = [](Engine& engine, int) {
    // The enemy is created before any tile. With waking held back, one build can take in all three
    // tiles instead of one following each.
    engine.SuspendAwake();
    auto* agentObject = engine.CreateGameObject("Enemy");
    agentObject->transform.localPosition = {1, 2, 1};  // the loader places it above the floor
    agentObject->AddComponent<NavMeshAgent>();
    for (int i = 0; i < 3; ++i) {
      auto* tile = engine.CreateGameObject("Tile");
      tile->transform.localPosition = {0, 0, i * 10.0f};
      tile->AddComponent<NavMeshSurface>();
    }
    for (GameObject* root : std::vector<GameObject*>(engine.roots())) engine.AwakeTree(root);
    engine.ResumeAwake();
    return true;
  };
  int before = nav->buildCount();
  ASSERT_TRUE(e.LoadSceneImmediately(1));
  EXPECT_EQ(nav->buildCount(), before + 1);
  auto* agent = e.FindObjectOfType<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_TRUE(agent->isOnNavMesh);
  // Put at height 2 by the scene, the agent is set down on the floor at height 0 during the load,
  // before any frame has run.
  EXPECT_EQ(agent->transform().position(), (Vector3{1, 0, 1}));
  Run(1);
  EXPECT_EQ(nav->buildCount(), before + 1);
  EXPECT_EQ(e.log.Count("NavMesh built: " + std::to_string(nav->polygonCount()) +
                        " polygons from 3 surfaces and 0 obstacles"),
            1u);
}

TEST_F(NavFixture, SurfaceEnabledLaterIsWalkedOnAfterTheNextFrame) {
  Floor({0, 0, -6}, {6, 0, 8});
  Floor({0, 0, 6}, {6, 0, 8});
  // The two floors end at z = -2 and z = 2. The bridge reaches from -2.25 to 2.25, so it overlaps
  // each by 0.25 m and closes the gap.
  NavMeshSurface* bridge = Floor({0, 0, 0}, {2, 0, 4.5f});
  bridge->gameObject->SetActive(false);
  NavMeshAgent* a = Agent({0, 0, -8});
  Vector3 goal{0, 0, 8};
  auto chase = [&] {
    a->SetDestination(goal);  // as a chasing enemy does, every frame
    return false;
  };
  Run(4, chase);
  EXPECT_LT(a->transform().position().z, -1.5f) << "stops at the gap's edge";

  int builds = nav->buildCount();
  bridge->gameObject->SetActive(true);
  Run(5, chase);
  // One change of surfaces costs one build, although a new destination is set in each of the 150
  // frames.
  EXPECT_EQ(nav->buildCount(), builds + 1);
  EXPECT_LT(Vector3::Distance(a->transform().position(), goal), 0.05f);
}

// Covers two different reasons in turn, each with its own message: first no surface at all, then
// one whose nearest edge, at x = 45, is too far away.
TEST_F(NavFixture, AgentWithNothingToWalkOnStaysWhereItIsAndSaysWhy) {
  NavMeshAgent* a = Agent({0, 3, 0}, "Lost");
  EXPECT_FALSE(a->SetDestination({0, 0, 5}));
  Run(1);
  EXPECT_FALSE(a->isOnNavMesh);
  EXPECT_EQ(a->transform().position(), (Vector3{0, 3, 0}));
  EXPECT_TRUE(e.log.Contains("NavMesh: no NavMeshSurface is enabled; agents stay where they are"));

  Floor({50, 0, 0}, {10, 0, 10});  // far out of reach
  Run(1);
  EXPECT_FALSE(a->isOnNavMesh);
  EXPECT_EQ(e.log.Count("NavMeshAgent on /Lost: no navmesh within reach of (0.00, 3.00, 0.00)"), 1u)
      << "said once, not every frame";
  EXPECT_FALSE(a->SetDestination({50, 0, 0}));
}
