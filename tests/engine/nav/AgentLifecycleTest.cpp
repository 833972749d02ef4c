#include <algorithm>
#include <cmath>

#include "NavFixture.h"

using namespace velmora;
using velmora::test::NavFixture;

namespace {
// Destroys its target's object in the Update of the chosen frame.
struct Killer : Component {
  GameObject* victim = nullptr;
  int64_t onFrame = 0;
  void Update() override {
    if (gameObject->engine().time.frameCount == onFrame) gameObject->engine().Destroy(victim);
  }
};
}  // namespace

TEST_F(NavFixture, AgentDestroyedMidFrameLeavesTheCrowdSafely) {
  Floor({0, 0, 0}, {10, 0, 24});
  NavMeshAgent* doomed = Agent({-1, 0, -10}, "Doomed");
  NavMeshAgent* other = Agent({1, 0, -10}, "Other");
  NavMeshAgent* componentOnly = Agent({3, 0, -10}, "ComponentOnly");
  GameObject* componentHost = componentOnly->gameObject;
  ASSERT_TRUE(doomed->SetDestination({-1, 0, 10}));
  ASSERT_TRUE(other->SetDestination({1, 0, 10}));
  ASSERT_TRUE(componentOnly->SetDestination({3, 0, 10}));
  auto* killer = e.CreateGameObject("Killer")->AddComponent<Killer>();
  killer->victim = doomed->gameObject;
  killer->onFrame = 10;
  Ref<NavMeshAgent> doomedRef = doomed;

  Run(10 * DT);  // destroyed in this frame's Update, gone at its end
  EXPECT_FALSE(doomedRef);
  e.Destroy(componentOnly);  // the agent alone; its object stays
  Run(DT);
  Vector3 left = componentHost->transform.position();

  // A newcomer takes the freed place in the crowd and walks like anyone else.
  NavMeshAgent* newcomer = Agent({-1, 0, -10}, "Newcomer");
  EXPECT_TRUE(newcomer->isOnNavMesh);
  ASSERT_TRUE(newcomer->SetDestination({-1, 0, 10}));
  Run(8);
  EXPECT_LT(Vector3::Distance(newcomer->transform().position(), {-1, 0, 10}), 0.05f);
  EXPECT_LT(Vector3::Distance(other->transform().position(), {1, 0, 10}), 0.05f);
  EXPECT_EQ(componentHost->transform.position(), left);
}

TEST_F(NavFixture, DisabledAgentLeavesTheCrowdWhereItStandsAndRejoinsWhenEnabled) {
  Floor({0, 0, 0}, {10, 0, 24});
  NavMeshAgent* a = Agent({0, 0, -10}, "A");
  ASSERT_TRUE(a->SetDestination({0, 0, 0}));
  Run(1.5f);
  a->SetEnabled(false);
  Vector3 held = a->transform().position();
  EXPECT_FALSE(a->isOnNavMesh);
  EXPECT_FALSE(a->SetDestination({0, 0, 10}));

  // Another agent walks straight through where A stands: A is no longer in anyone's way.
  NavMeshAgent* b = Agent({held.x, 0, held.z - 4}, "B");
  ASSERT_TRUE(b->SetDestination({held.x, 0, held.z + 4}));
  float closest = 1e9f;
  Run(4, [&] {
    closest = std::min(closest, Vector3::Distance(b->transform().position(), held));
    return false;
  });
  EXPECT_LT(closest, 0.1f);
  EXPECT_EQ(a->transform().position(), held);

  a->SetEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh);
  EXPECT_FALSE(a->hasPath) << "a re-enabled agent starts without a path";
  ASSERT_TRUE(a->SetDestination({0, 0, 10}));
  Run(7);
  EXPECT_LT(Vector3::Distance(a->transform().position(), {0, 0, 10}), 0.05f);
}

TEST_F(NavFixture, WarpMovesAtOnceOntoTheMeshAndForgetsThePath) {
  Floor({0, 0, 0}, {10, 0, 24});
  NavMeshAgent* a = Agent({0, 0, -10});
  ASSERT_TRUE(a->SetDestination({0, 0, 10}));
  Run(1);
  ASSERT_TRUE(a->Warp({2, 1.5f, 5}));
  EXPECT_EQ(a->transform().position(), (Vector3{2, 0, 5}));
  EXPECT_FALSE(a->hasPath);
  Run(1);
  EXPECT_LT(Vector3::Distance(a->transform().position(), {2, 0, 5}), 0.01f);

  EXPECT_FALSE(a->Warp({100, 0, 100})) << "nowhere near the mesh";
  EXPECT_LT(Vector3::Distance(a->transform().position(), {2, 0, 5}), 0.01f);
}

TEST_F(NavFixture, GameMovesOfTheTransformAreRespected) {
  Floor({0, 0, 0}, {10, 0, 24});
  // A stopped agent sinking into the ground, as a dead enemy does, is not pulled back up,
  // nor pushed about by another that lands on top of it.
  NavMeshAgent* sinking = Agent({-2, 0, 0}, "Sinking");
  sinking->isStopped = true;
  Run(DT);
  for (int i = 1; i <= 60; ++i) {
    sinking->transform().Translate({0, -0.05f, 0});
    if (i == 5) Agent({-2, 0, 0.3f}, "Crowding");
    Run(DT);
    Vector3 p = sinking->transform().position();
    ASSERT_EQ(p.x, -2);
    ASSERT_EQ(p.z, 0);
    ASSERT_NEAR(p.y, -0.05f * i, 1e-4f);
  }
  auto* crowding = e.Find("Crowding")->GetComponent<NavMeshAgent>();
  EXPECT_GT(Vector3::Distance(crowding->transform().position(), {-2, 0, 0}), 0.9f) << "pushed off the post";
  // A walking agent put elsewhere by the game walks on to its destination from there.
  NavMeshAgent* walker = Agent({2, 0, -10}, "Walker");
  ASSERT_TRUE(walker->SetDestination({2, 0, 10}));
  Run(1);
  walker->transform().SetPosition({4, 0, 6});
  Run(DT);
  EXPECT_LT(Vector3::Distance(walker->transform().position(), {4, 0, 6}), 0.2f);
  Run(3);
  EXPECT_LT(Vector3::Distance(walker->transform().position(), {2, 0, 10}), 0.05f);
}

// A big stop or a horde: every agent up to the crowd's limit walks; the one past it stands,
// says why, and takes the place of one that leaves.
TEST_F(NavFixture, AFullCrowdWalksAndTheAgentPastItsLimitWaitsForAPlace) {
  Floor({0, 0, 0}, {60, 0, 60});
  std::vector<NavMeshAgent*> crowd;
  for (int i = 0; i < NavMeshService::MAX_AGENTS; ++i)
    crowd.push_back(Agent({-24.0f + (i % 16) * 1.5f, 0, -24.0f + (i / 16) * 1.5f}));
  ASSERT_GE(crowd.size(), 256u) << "a stop of 256 zombies must fit";
  NavMeshAgent* extra = Agent({20, 0, 20}, "Extra");
  std::vector<float> startZ;
  for (NavMeshAgent* a : crowd) {
    startZ.push_back(a->transform().position().z);
    a->SetDestination(a->transform().position() + Vector3{0, 0, 20});
  }
  Run(1);
  int walking = 0;
  for (size_t i = 0; i < crowd.size(); ++i)
    walking += crowd[i]->isOnNavMesh && crowd[i]->transform().position().z > startZ[i] + 0.5f;
  EXPECT_EQ(walking, static_cast<int>(crowd.size()));
  EXPECT_FALSE(extra->isOnNavMesh);
  EXPECT_TRUE(e.log.Contains("NavMeshAgent on /Extra: the crowd already moves " + std::to_string(NavMeshService::MAX_AGENTS) + " agents"));

  e.Destroy(crowd.front()->gameObject);
  Run(2 * DT);
  EXPECT_TRUE(extra->isOnNavMesh);
}
