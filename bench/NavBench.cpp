// Costs of navigation: building a level's navmesh, and one crowd step of a full crowd chasing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavMeshSurface.h"

using namespace velmora;

namespace {
// A 60 x 60 m floor with 30 obstacles: crates at odd angles on a grid, and long walls.
void ObstacleField(Engine& e) {
  e.CreateGameObject("Floor")->AddComponent<NavMeshSurface>()->size = {60, 0, 60};
  auto obstacle = [&e](Vector3 at, Vector3 size, float yaw) {
    GameObject* go = e.CreateGameObject("Obstacle");
    go->transform.localPosition = at;
    go->transform.localRotation = Quaternion::Euler(0, yaw, 0);
    go->AddComponent<NavMeshObstacle>()->size = size;
  };
  for (int i = 0; i < 24; ++i) obstacle({-25.0f + (i % 6) * 10, 1, -25.0f + (i / 6) * 10}, {2, 2, 2}, i * 17.0f);
  for (int i = 0; i < 6; ++i) obstacle({-20.0f + i * 8, 1.5f, 18}, {6, 3, 0.5f}, i % 2 ? 30.0f : -30.0f);
}
}  // namespace

static void BM_NavMeshBuild60x60With30Obstacles(benchmark::State& state) {
  Engine e;
  NavMeshService* nav = NavMeshService::Install(e);
  ObstacleField(e);
  for (auto _ : state) benchmark::DoNotOptimize(nav->Build());
}
BENCHMARK(BM_NavMeshBuild60x60With30Obstacles)->Unit(benchmark::kMillisecond);

// One frame of 64 agents chasing a target that moves every frame.
static void BM_CrowdStep64Chasers(benchmark::State& state) {
  Engine e;
  NavMeshService::Install(e);
  ObstacleField(e);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 64; ++i) {
    GameObject* go = e.CreateGameObject("Enemy");
    go->transform.localPosition = {-28.0f + (i % 8) * 1.5f, 0, -28.0f + (i / 8) * 1.5f};
    agents.push_back(go->AddComponent<NavMeshAgent>());
  }
  e.Tick(1 / 30.0f);  // builds the mesh and places the crowd outside the timing
  float t = 0;
  for (auto _ : state) {
    t += 1 / 30.0f;
    Vector3 target{20 * std::cos(t / 10), 0, 20 * std::sin(t / 10)};
    for (NavMeshAgent* a : agents) a->SetDestination(target);
    e.Tick(1 / 30.0f);
  }
}
BENCHMARK(BM_CrowdStep64Chasers)->Unit(benchmark::kMicrosecond);
