/*
 * Stages a chase in level 1 and times it frame by frame. The constructor rides to the courtyard
 * stop, swaps the level's enemies for the requested number of zombies and wakes them through the
 * stop; Frame then ticks the engine under a clock and periodically sends the group back. The
 * zombie and start lists run in parallel by index, which that reset relies on. stage() copies
 * geometry, steering and positions out, so a caller can replay the same fight without the game.
 */
#include "CourtyardFight.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "enemies/EnemyBehaviour.h"
#include "engine/content/Prefab.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "level/GameController.h"
#include "level/WaypointBehaviour.h"
#include "player/HealthController.h"

namespace velmora {

using Clock = std::chrono::steady_clock;
constexpr float DT = HeadlessGame::DT;

// Each failure sets error and returns at once, which can leave the group empty or partly filled,
// so error has to be checked before the first Frame.
CourtyardFight::CourtyardFight(int zombies) {
  if (!game_.LoadMenu() || !game_.LoadLevelOne()) {
    error = "level 1 did not load: " + game_.LastError();
    return;
  }
  Engine& e = game_.engine();
  e.Tick(DT);
  for (EnemyBehaviour* enemy : e.FindObjectsOfType<EnemyBehaviour>()) e.Destroy(enemy->gameObject);
  stop_ = e.Find("/Path/Stop1_Courtyard") ? e.Find("/Path/Stop1_Courtyard")->GetComponent<WaypointBehaviour>()
                                          : nullptr;
  auto* controller = e.FindObjectOfType<GameController>();
  GameObject* player = e.FindWithTag("Player");
  if (!stop_ || !controller || !player || !player->GetComponent<HealthController>()) {
    error = "level 1 has no courtyard stop, GameController or player with health";
    return;
  }
  player_ = player;
  player->GetComponent<HealthController>()->isInvulnerable = true;
  // List and count are cleared together and later grow together, one step per zombie, so both
  // describe only the new group.
  stop_->enemyChildsList.clear();
  stop_->childCount = 0;

  // At most 900 frames, which is 30 s of game time at 1/30 s each; the test after the loop tells
  // arrival from running out of frames.
  for (int i = 0; i < 900 && controller->movementState != GameController::MOVEMENT_STATE::shoot; ++i) e.Tick(DT);
  if (controller->movementState != GameController::MOVEMENT_STATE::shoot) {
    error = "the ride did not stop at the courtyard";
    return;
  }
  // Searched only after the ride has stopped, because the distance and view tests use the player
  // and camera as they stand now.
  std::vector<Vector3> spots = SpawnSpots(e, player->transform.position());
  if (static_cast<int>(spots.size()) < zombies) {
    error = "only " + std::to_string(spots.size()) + " places for zombies in view";
    return;
  }
  // The scan lists spots row by row, so taking the first few unshuffled would bunch the zombies in
  // neighbouring rows. The fixed seed gives the same order for the same list on every run.
  std::shuffle(spots.begin(), spots.end(), std::mt19937(7));
  PrefabRef zombie{PrefabAsset::Load("prefabs/zombie.json")};
  const Quaternion facingPlayer = player->transform.rotation() * Quaternion::Euler(0, 180, 0);
  for (int i = 0; i < zombies; ++i) {
    GameObject* z = Instantiate(zombie, spots[static_cast<size_t>(i)], facingPlayer, &stop_->transform());
    if (!z) {
      error = "the zombie prefab did not instantiate: " + game_.LastError();
      return;
    }
    stop_->enemyChildsList.emplace_back(z);
    ++stop_->childCount;
    zombies_.push_back(z);
    starts_.push_back(spots[static_cast<size_t>(i)]);
  }
  e.Tick(DT);  // their Start
  stop_->gameObject->SendMessage("ActivateEnemies");
}

double CourtyardFight::Frame() {
  // Regrouping comes before the clock starts, so its cost stays out of the result. With waves of
  // 90 frames, calls 1 to 90 are the first wave and call 91 is the first to regroup.
  if (frame_ > 0 && frame_ % WAVE_FRAMES == 0) Regroup();
  ++frame_;
  auto start = Clock::now();
  game_.engine().Tick(DT);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int CourtyardFight::OnNavMesh() const {
  int n = 0;
  for (const Ref<GameObject>& z : zombies_)
    if (z) n += z->GetComponent<NavMeshAgent>()->isOnNavMesh;
  return n;
}

// Only speeds above 0.5 count, so a zombie that merely shuffles in the crowd is left out;
// FloorFight uses the same threshold, which keeps the two walking counters comparable.
int CourtyardFight::Walking() const {
  int n = 0;
  for (const Ref<GameObject>& z : zombies_)
    if (z) n += z->GetComponent<NavMeshAgent>()->velocity.magnitude() > 0.5f;
  return n;
}

int CourtyardFight::Alive() const {
  return static_cast<int>(std::count_if(zombies_.begin(), zombies_.end(), [](const Ref<GameObject>& z) { return bool(z); }));
}

CourtyardFight::Stage CourtyardFight::stage() const {
  Stage s;
  Engine& e = const_cast<HeadlessGame&>(game_).engine();
  for (NavMeshSurface* f : e.FindObjectsOfType<NavMeshSurface>())
    if (f->enabled()) s.floors.push_back(NavBox::FromTransform(f->transform(), f->center, f->size));
  for (NavMeshObstacle* o : e.FindObjectsOfType<NavMeshObstacle>())
    if (o->enabled()) s.obstacles.push_back(NavBox::FromTransform(o->transform(), o->center, o->size));
  for (BoxCollider* b : e.FindObjectsOfType<BoxCollider>())
    if (b->enabled() && !b->isTrigger && !b->GetComponent<EnemyBehaviour>() && !b->transform().root()->gameObject->GetComponent<EnemyBehaviour>())
      s.solids.push_back(NavBox::FromTransform(b->transform(), b->center, b->size));
  if (auto* nav = e.GetService<NavMeshService>()) s.navSettings = nav->settings;
  // The first zombie stands for the whole group, since all come from one prefab. If it is gone,
  // speed, acceleration and size stay 0.
  if (!zombies_.empty() && zombies_.front())
    if (auto* a = zombies_.front()->GetComponent<NavMeshAgent>()) {
      // The agent's speed is the enemy's chase speed once it runs.
      auto* enemy = zombies_.front()->GetComponent<EnemyBehaviour>();
      s.speed = enemy ? enemy->chaseSpeed : a->speed;
      s.acceleration = a->acceleration;
      s.radius = a->radius;
      s.height = a->height;
    }
  s.starts = starts_;
  if (player_) s.player = player_->transform.position();
  // Without a main camera the eye falls back to the player's position.
  s.eye = Camera::main() ? Camera::main()->transform().position() : s.player;
  return s;
}

// Navmesh points 0.8 m apart (a zombie is 0.8 m across), 4 to 24 m from the player and
// inside the camera's view.
std::vector<Vector3> CourtyardFight::SpawnSpots(Engine& e, Vector3 player) {
  std::vector<Vector3> spots;
  auto* nav = e.GetService<NavMeshService>();
  Camera* cam = Camera::main();
  if (!nav || !cam) return spots;
  // 30 steps of 0.8 m reach 24 m each way, matching the distance limit; the corners of the square,
  // about 34 m out, are dropped by that test.
  for (int i = -30; i <= 30; ++i)
    for (int j = -30; j <= 30; ++j) {
      const float x = 0.8f * static_cast<float>(i), z = 0.8f * static_cast<float>(j);
      Vector3 want = player + Vector3{x, 0, z}, onMesh;
      float distance = Vector3{x, 0, z}.magnitude();
      if (distance < 4 || distance > 24 || !nav->SamplePosition(want, 0.5f, onMesh)) continue;
      // Sampling may snap to mesh beside the wanted point. Allowing 0.1 m of sideways shift keeps
      // neighbouring spots at least 0.6 m apart; a difference in height is ignored.
      if (Vector3{onMesh.x - want.x, 0, onMesh.z - want.z}.magnitude() > 0.1f) continue;  // not inside a wall
      // Tests a point 1 m above the ground, so the body rather than the feet must be in view. The
      // depth check is needed because points behind the camera can also project into the 0 to 1
      // range.
      Vector3 view = cam->WorldToViewportPoint(onMesh + Vector3{0, 1, 0});
      if (view.z > 0 && view.x > 0.05f && view.x < 0.95f && view.y > 0.05f && view.y < 0.95f) spots.push_back(onMesh);
    }
  return spots;
}

// The next wave: every zombie back at its starting place, chasing again.
void CourtyardFight::Regroup() {
  for (size_t i = 0; i < zombies_.size(); ++i)
    if (GameObject* z = zombies_[i].get()) z->transform.SetPosition(starts_[i]);
}

}  // namespace velmora
