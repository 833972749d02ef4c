#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "level/GameController.h"
#include "level/WaypointBehaviour.h"
#include "level/WaypointEnemy.h"
#include "player/FirstPersonController.h"
#include "scene/SceneFixture.h"

namespace velmora::test {

using STATE = GameController::MOVEMENT_STATE;

// A group member that stands in for an enemy: its distance and health are set by the test,
// and it counts how often it was woken.
struct FakeEnemy : Component, WaypointEnemy {
  float playerDistance = 1;
  int32_t health = 1;
  int woken = 0;
  float PlayerDistance() const override { return playerDistance; }
  int32_t Health() const override { return health; }
  void StartChasing() override { ++woken; }
};

// Degrees of yaw of a rotation's forward axis, 0 along +z, 90 along +x.
inline float YawOf(Quaternion q) {
  Vector3 f = q * Vector3::forward();
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// A level built in code: a player tagged "Player" with its first-person character and a
// main camera child, a "Path" of waypoints and a GameController riding it. Nothing runs
// until the first frame, so tests set flags and fields first.
class RideFixture : public SceneFixture {
 protected:
  RideFixture() {
    player = engine.CreateGameObject("Player");
    player->tag = "Player";
    fps = player->AddComponent<FirstPersonController>();
    GameObject* cam = engine.CreateGameObject("Camera", &player->transform);
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 1.6f, 0};
    cam->AddComponent<Camera>();
    camera = &cam->transform;
    path = engine.CreateGameObject("Path");
    controllerObject = engine.CreateGameObject("GameController");
  }

  // A waypoint at a world position with `enemies` fake enemies as its children.
  WaypointBehaviour* Waypoint(Vector3 position, int enemies = 0) {
    GameObject* go = engine.CreateGameObject("W" + std::to_string(waypoints.size()), &path->transform);
    go->transform.localPosition = position;
    for (int i = 0; i < enemies; ++i) {
      GameObject* e = engine.CreateGameObject("Enemy" + std::to_string(i), &go->transform);
      e->tag = "Enemy";
      e->AddComponent<FakeEnemy>();
    }
    // Added after its children, as the loader wakes a waypoint once its group exists.
    waypoints.push_back(go->AddComponent<WaypointBehaviour>());
    return waypoints.back();
  }
  FakeEnemy* EnemyOf(WaypointBehaviour* w, int i) {
    return w->transform().GetChild(i)->gameObject->GetComponent<FakeEnemy>();
  }

  GameController* Controller(float speed = 3) {
    gc = controllerObject->AddComponent<GameController>();
    gc->movementPointsParent = &path->transform;
    gc->speed = speed;
    return gc;
  }

  bool ArrivedAt(int destAfter) {
    return RunUntil([&] { return gc->destPoint == destAfter; });
  }
  Vector3 PlayerPosition() const { return player->transform.position(); }

  GameObject* player = nullptr;
  FirstPersonController* fps = nullptr;
  Transform* camera = nullptr;
  GameObject* path = nullptr;
  GameObject* controllerObject = nullptr;
  std::vector<WaypointBehaviour*> waypoints;
  GameController* gc = nullptr;
};

inline constexpr const char* kLoopOrEndLine = "Ended game or entered in a loop...";

}  // namespace velmora::test
