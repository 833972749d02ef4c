#include "level/WaypointBehaviour.h"

#include <limits>

#include "level/GameController.h"
#include "level/WaypointEnemy.h"

namespace velmora {

namespace {
// A group member that is not an enemy counts as dead and out of reach: it is never chosen
// over a living enemy.
float DistanceOf(const WaypointEnemy* e) { return e ? e->PlayerDistance() : std::numeric_limits<float>::infinity(); }
int32_t HealthOf(const WaypointEnemy* e) { return e ? e->Health() : 0; }
constexpr float kClearGroupDelay = 10;  // seconds from the last death to the group's removal
}  // namespace

void WaypointBehaviour::Describe(TypeBuilder<WaypointBehaviour>& t) {
  t.Field("isLocked", &WaypointBehaviour::isLocked);
  t.Field("ignoreLock", &WaypointBehaviour::ignoreLock);
  t.Field("ignoreRotation", &WaypointBehaviour::ignoreRotation);
  t.Field("canRotateWhileMoving", &WaypointBehaviour::canRotateWhileMoving);
  t.Field("LoopActivator", &WaypointBehaviour::LoopActivator);
  t.Field("isLoop", &WaypointBehaviour::isLoop);
  t.Field("forceStop", &WaypointBehaviour::forceStop);
  t.Field("finalWaypoint", &WaypointBehaviour::finalWaypoint);
  t.Field("playerFall", &WaypointBehaviour::playerFall);
  t.Operation("ActivateEnemies", &WaypointBehaviour::ActivateEnemies);
  t.Operation("CheckForWaypointCompletion", &WaypointBehaviour::CheckForWaypointCompletion);
}

void WaypointBehaviour::Awake() { GetTotalChilds(); }

void WaypointBehaviour::GetTotalChilds() {
  for (Transform* child : transform().children()) {
    childCount += 1;
    enemyChildsList.emplace_back(child->gameObject);
  }
}

void WaypointBehaviour::Update() {
  nearestEnemy = GetNearestEnemy();
  if (releaseOnNextStep_) {
    releaseOnNextStep_ = false;
    if (auto* gc = gameObject->engine().FindObjectOfType<GameController>()) gc->ResumeMovement();
  }
}

GameObject* WaypointBehaviour::GetNearestEnemy() const {
  if (enemyChildsList.empty()) return nullptr;
  // The entry chosen so far (none: a null one) and its enemy part, looked up once an entry.
  const Ref<GameObject>* n = nullptr;
  const WaypointEnemy* nEnemy = nullptr;
  for (const Ref<GameObject>& e : enemyChildsList) {
    if (!n || !*n) {
      n = &e;  // taken even when destroyed: the next entry then replaces it
      nEnemy = e ? e->GetComponent<WaypointEnemy>() : nullptr;
      continue;
    }
    if (!e) continue;
    const WaypointEnemy* eEnemy = e->GetComponent<WaypointEnemy>();
    if (DistanceOf(eEnemy) < DistanceOf(nEnemy) && HealthOf(eEnemy) > 0) {
      n = &e;
      nEnemy = eEnemy;
    }
    if (HealthOf(nEnemy) <= 0 && n->get() != e.get()) {
      n = &e;
      nEnemy = eEnemy;
    }
  }
  return n ? n->get() : nullptr;
}

void WaypointBehaviour::ActivateEnemies() {
  const bool clearedBeforeArrival = HoldsTheRide() && !rideArrived_ && childCount <= 0 && !enemyChildsList.empty();
  rideArrived_ = true;
  if (clearedBeforeArrival) {
    // Nobody is left to wake: the stop lets the ride go on as its last death would have, from
    // this waypoint's next step, once the arrival has started its turn (which stops the
    // ride's other routines). A stop with no group of its own still holds the ride.
    releaseOnNextStep_ = true;
    return;
  }
  for (const Ref<GameObject>& e : enemyChildsList)
    if (e)
      if (auto* enemy = e->GetComponent<WaypointEnemy>()) enemy->StartChasing();
}

void WaypointBehaviour::CheckForWaypointCompletion() {
  childCount -= 1;
  if (childCount > 0) return;
  if (HoldsTheRide() && !rideArrived_) {
    RemoveAllChilds();  // the ride is let on when it arrives
    return;
  }
  ResumeGameMovement();
}

void WaypointBehaviour::ResumeGameMovement() {
  if (auto* gc = gameObject->engine().FindObjectOfType<GameController>()) gc->ResumeMovement();
  RemoveAllChilds();
}

void WaypointBehaviour::RemoveAllChilds() {
  // The list keeps its entries; destroyed ones are skipped by GetNearestEnemy.
  for (const Ref<GameObject>& e : enemyChildsList)
    if (e) gameObject->engine().Destroy(e.get(), kClearGroupDelay);
}

}  // namespace velmora
