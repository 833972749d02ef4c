#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavMeshSurface.h"

namespace velmora::test {

// A headless world with the navigation service, level boxes made in code and a fixed
// 30 frames per second clock.
class NavFixture : public ::testing::Test {
 protected:
  static constexpr float DT = 1 / 30.0f;

  NavFixture() { RegisterNavComponents(); }

  Engine e;
  NavMeshService* nav = NavMeshService::Install(e);

  NavMeshSurface* Floor(Vector3 center, Vector3 size) {
    auto* go = e.CreateGameObject("Floor");
    go->transform.localPosition = center;
    auto* s = go->AddComponent<NavMeshSurface>();
    s->size = size;
    return s;
  }
  NavMeshObstacle* Obstacle(Vector3 center, Vector3 size, float yawDegrees = 0) {
    auto* go = e.CreateGameObject("Obstacle");
    go->transform.localPosition = center;
    go->transform.localRotation = Quaternion::Euler(0, yawDegrees, 0);
    auto* o = go->AddComponent<NavMeshObstacle>();
    o->size = size;
    return o;
  }
  NavMeshAgent* Agent(Vector3 position, const char* name = "Agent") {
    auto* go = e.CreateGameObject(name);
    go->transform.localPosition = position;
    return go->AddComponent<NavMeshAgent>();
  }
  // A 60 x 60 m floor with 30 obstacles: crates at odd angles on a grid, and long walls.
  // Returns the crates' centres.
  std::vector<Vector3> ObstacleField() {
    Floor({0, 0, 0}, {60, 0, 60});
    std::vector<Vector3> crates;
    for (int i = 0; i < 24; ++i) {
      Vector3 at{-25.0f + (i % 6) * 10, 1, -25.0f + (i / 6) * 10};
      Obstacle(at, {2, 2, 2}, i * 17.0f);
      crates.push_back(at);
    }
    for (int i = 0; i < 6; ++i) Obstacle({-20.0f + i * 8, 1.5f, 18}, {6, 3, 0.5f}, i % 2 ? 30.0f : -30.0f);
    return crates;
  }
  // Runs frames for `seconds` of game time, calling `each` after every frame; stops early
  // when `each` returns true. Returns the game time that passed.
  float Run(float seconds, const std::function<bool()>& each = {}) {
    int frames = static_cast<int>(std::lround(seconds / DT));
    for (int i = 1; i <= frames; ++i) {
      e.Tick(DT);
      if (each && each()) return i * DT;
    }
    return frames * DT;
  }
};

}  // namespace velmora::test
