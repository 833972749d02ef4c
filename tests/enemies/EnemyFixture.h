#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "enemies/BulletBehaviour.h"
#include "enemies/EnemiesComponents.h"
#include "enemies/EnemyActivator.h"
#include "enemies/EnemyBehaviour.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioService.h"
#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/fx/FxService.h"
#include "engine/fx/Vibration.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderService.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "level/GameController.h"
#include "level/LevelComponents.h"
#include "level/ScoreController.h"
#include "level/WaypointBehaviour.h"
#include "player/HealthController.h"
#include "player/PlayerComponents.h"
#include "save/SaveComponents.h"
#include "save/SavedDataManager.h"
#include "scene/SceneFixture.h"

namespace velmora::test {

using STATE = EnemyBehaviour::ENEMY_STATE;
using KIND = EnemyBehaviour::TYPE_OF_ENEMY;
using DIFFICULTY = SavedDataManager::DIFFICULTY;

// Records the named messages that a dying enemy sends, with what was already true when each
// arrived, so tests can check the order of a death's steps.
struct DeathRecorder : Component {
  static constexpr const char* kTypeName = "DeathRecorder";
  struct Arrival {
    std::string message;
    int32_t score = -1;        // the ScoreController's score as the message arrived
    std::string scoreText;     // the dying enemy's floating text by then
    bool colliderEnabled = true;
  };
  std::vector<Arrival> arrivals;
  Ref<EnemyBehaviour> watched;  // whose text and collider are looked at
  void Note(const char* message) {
    Arrival a;
    a.message = message;
    if (auto* s = gameObject->engine().FindObjectOfType<ScoreController>()) a.score = s->actualScore;
    if (watched) {
      if (watched->scoreText) a.scoreText = watched->scoreText->text;
      a.colliderEnabled = watched->GetComponent<Collider>()->enabled();
    }
    arrivals.push_back(a);
  }
  void CheckForWaypointCompletion() { Note("CheckForWaypointCompletion"); }
  void RemoveEnemy() { Note("RemoveEnemy"); }
  void EndLoop() { Note("EndLoop"); }
  static void Describe(TypeBuilder<DeathRecorder>& t) {
    t.Operation("CheckForWaypointCompletion", &DeathRecorder::CheckForWaypointCompletion);
    t.Operation("RemoveEnemy", &DeathRecorder::RemoveEnemy);
    t.Operation("EndLoop", &DeathRecorder::EndLoop);
  }
};

// A level built in code around the real enemy prefabs: a 40 x 40 m navmesh floor, the
// player (tagged "Player", with its health, a kinematic body and the main camera at eye
// height, looking along +z), the GameController with its ScoreController, and the saved
// settings (easy, sound effects on, unless a test changes them before the first frame).
class EnemyFixture : public SceneFixture {
 protected:
  EnemyFixture() {
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterNavComponents();
    RegisterAudioComponents();
    RegisterPhysicsComponents();
    RegisterAnimComponents();
    RegisterSaveComponents();
    RegisterPlayerComponents();
    RegisterLevelComponents();
    RegisterEnemiesComponents();
    TypeOf<DeathRecorder>();

    InstallEngineServices();
    store.SaveInt("Difficulty", static_cast<int>(DIFFICULTY::easy));
    settings = engine.CreateGameObject("Managers")->AddComponent<SavedDataManager>();

    GameObject* floor = engine.CreateGameObject("Floor");
    floor->AddComponent<NavMeshSurface>()->size = {40, 0, 40};

    player = engine.CreateGameObject("Player");
    player->tag = "Player";
    auto* body = player->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->center = {0, 0.9f, 0};
    health = player->AddComponent<HealthController>();
    GameObject* cam = engine.CreateGameObject("Main Camera", &player->transform);
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 1.6f, 0};
    camera = cam->AddComponent<Camera>();

    GameObject* controller = engine.CreateGameObject("GameController");
    gc = controller->AddComponent<GameController>();
    score = controller->AddComponent<ScoreController>();
  }

  // A copy of an enemy prefab ("zombie", "robot", "mutant") at a world position, facing -z
  // (toward the player at the origin), under `parent` when given.
  EnemyBehaviour* Spawn(const std::string& kind, Vector3 position, Transform* parent = nullptr) {
    PrefabRef prefab{PrefabAsset::Load("prefabs/" + kind + ".json")};
    GameObject* go = Instantiate(prefab, position, Quaternion::Euler(0, 180, 0), parent);
    return go ? go->GetComponent<EnemyBehaviour>() : nullptr;
  }
  // A stop waypoint owning a group of enemies, with a recorder of the deaths it hears of.
  WaypointBehaviour* Stop(const std::vector<std::pair<std::string, Vector3>>& group) {
    GameObject* w = engine.CreateGameObject("Stop");
    for (auto& [kind, at] : group) Spawn(kind, at, &w->transform);
    recorder = w->AddComponent<DeathRecorder>();
    // Added after its group, as a scene load wakes a waypoint once its children exist.
    return w->AddComponent<WaypointBehaviour>();
  }
  EnemyBehaviour* EnemyOf(WaypointBehaviour* w, int i) {
    return w->transform().GetChild(i)->gameObject->GetComponent<EnemyBehaviour>();
  }

  void Shoot(EnemyBehaviour* e, int damage = 1) { e->gameObject->SendMessage("ReceiveDamage", damage); }
  void Kill(EnemyBehaviour* e) { Shoot(e, e->health); }
  void MovePlayer(Vector3 to) { player->transform.SetPosition(to); }

  SavedDataManager* settings = nullptr;
  GameObject* player = nullptr;
  HealthController* health = nullptr;
  Camera* camera = nullptr;
  GameController* gc = nullptr;
  ScoreController* score = nullptr;
  DeathRecorder* recorder = nullptr;
};

}  // namespace velmora::test
