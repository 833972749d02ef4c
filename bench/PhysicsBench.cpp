// Costs of the physics service: shots (ray casts) against level geometry and one fixed step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"

using namespace velmora;

namespace {
// 200 boxes of 1 to 3 units scattered over a 100 x 100 floor, as walls and props of a level.
void ScatterBoxes(Engine& e, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject* go = e.CreateGameObject("Box");
    go->transform.localPosition = {e.random.Range(-50.0f, 50.0f), e.random.Range(0.0f, 4.0f),
                                   e.random.Range(-50.0f, 50.0f)};
    go->transform.localRotation = Quaternion::Euler(0, e.random.Range(0.0f, 360.0f), 0);
    go->AddComponent<BoxCollider>()->size = {e.random.Range(1.0f, 3.0f), e.random.Range(1.0f, 3.0f),
                                             e.random.Range(1.0f, 3.0f)};
  }
}
}  // namespace

// 100 shots of 50 units from eye height in spread directions; the counter is per ray.
static void BM_Raycast100Against200Boxes(benchmark::State& state) {
  Engine e;
  PhysicsService::Install(e);
  ScatterBoxes(e, 200);
  e.Tick(0.02f);
  Ray rays[100];
  for (int i = 0; i < 100; ++i) {
    float yaw = i * 3.6f * Mathf::Deg2Rad;
    rays[i] = Ray{{0, 1.5f, 0}, {std::sin(yaw), -0.05f, std::cos(yaw)}};
  }
  int hits = 0;
  for (auto _ : state) {
    for (const Ray& r : rays) {
      RaycastHit hit;
      hits += Physics::Raycast(r, 50, hit);
    }
  }
  benchmark::DoNotOptimize(hits);
  state.counters["per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * 100,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Raycast100Against200Boxes);

// One fixed step of a busy stop: 200 static boxes, 20 kinematic enemies moved by code,
// 10 dynamic bodies and 10 trigger volumes.
static void BM_PhysicsStepBusyStop(benchmark::State& state) {
  Engine e;
  PhysicsService::Install(e);
  ScatterBoxes(e, 200);
  std::vector<GameObject*> enemies;
  for (int i = 0; i < 20; ++i) {
    GameObject* go = e.CreateGameObject("Enemy");
    go->transform.localPosition = {i * 2.0f - 20, 1, 10};
    go->AddComponent<CapsuleCollider>();
    go->AddComponent<Rigidbody>()->isKinematic = true;
    enemies.push_back(go);
  }
  for (int i = 0; i < 10; ++i) {
    GameObject* go = e.CreateGameObject("Crate");
    go->transform.localPosition = {i * 3.0f - 15, 5, -10};
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>();
    GameObject* volume = e.CreateGameObject("Volume");
    volume->transform.localPosition = {i * 4.0f - 20, 1, 10};
    auto* box = volume->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {3, 3, 3};
  }
  e.Tick(0.02f);
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (size_t i = 0; i < enemies.size(); ++i)
      enemies[i]->transform.localPosition.x = static_cast<float>(i) * 2 - 20 + std::sin(t + i);
    e.Tick(0.02f);
  }
}
BENCHMARK(BM_PhysicsStepBusyStop);
