/*
 * Runs the physics scene for the engine and turns the overlaps it finds into enter and exit calls.
 * Each fixed step syncs and steps the scene, then compares the trigger overlaps found now with the
 * pairs kept from the step before. Queries go to the same scene, which they first bring up to date
 * if it is stale. Adding or removing colliders and bodies is passed straight on, except that a
 * removed collider also drops out of the kept pairs.
 */
#include "engine/physics/PhysicsService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace velmora {

PhysicsService::PhysicsService(Engine& e) : EngineService(e), scene_(std::make_unique<BulletScene>()) {
  scene_->SetGravity(gravity_);
}

PhysicsService::~PhysicsService() = default;

PhysicsService* PhysicsService::Install(Engine& e) {
  if (auto* existing = e.GetService<PhysicsService>()) return existing;
  return e.AddService<PhysicsService>();
}

void PhysicsService::SetGravity(Vector3 g) {
  gravity_ = g;
  scene_->SetGravity(g);
}

void PhysicsService::FixedStep(float dt) {
  scene_->SyncAndStep(dt);
  // The step has just synced the scene, so queries later in this frame skip another sync unless a
  // registration changes.
  syncedFrame_ = engine.time.frameCount;
  ++stepCount_;
  UpdateTriggers();
}

// Compares two lists: a pair only in the new one has entered, a pair only in the old one has
// exited, and a pair in both gets no call. If the last step had A-B and A-C and this one has A-C
// and A-D, A-B exits and A-D enters.
void PhysicsService::UpdateTriggers() {
  std::vector<BulletScene::Overlap> now;
  scene_->FindTriggerOverlaps(now);

  std::vector<Pair> next;
  std::vector<Pair> entered;
  next.reserve(now.size());
  for (auto& o : now) {
    Pair p{Ref<Collider>(o.trigger), Ref<Collider>(o.other)};
    bool known = std::any_of(pairs_.begin(), pairs_.end(), [&](const Pair& q) { return q.Is(o.trigger, o.other); });
    if (!known) entered.push_back(p);
    next.push_back(p);
  }
  // Pairs of the last step that no longer overlap. Those whose colliders were removed were
  // forgotten at removal; one on an object being destroyed just goes, without a call.
  std::vector<Pair> exited;
  for (auto& q : pairs_) {
    Collider* a = q.trigger.get();
    Collider* b = q.other.get();
    if (!a || !b) continue;
    bool still = std::any_of(now.begin(), now.end(), [&](const BulletScene::Overlap& o) { return q.Is(o.trigger, o.other); });
    if (still) continue;
    if (BulletScene::Gone(*a) || BulletScene::Gone(*b)) continue;
    exited.push_back(q);
  }
  // Must come before the first callback: a collider removed by one is then erased from the new
  // list, not from a list about to be overwritten.
  pairs_ = std::move(next);

  // Callbacks may destroy, deactivate, disable or create colliders: those change pairs_
  // through RemoveCollider, never the lists walked here.
  auto dispatch = [this](Collider& self, Collider& other, bool enter) {
    GameObject* own = self.gameObject;
    Rigidbody* body = scene_->BodyOf(self);
    if (enter) engine.DispatchTriggerEnter(*own, other);
    else engine.DispatchTriggerExit(*own, other);
    // A collider on a child object reports to its own object first, then to its body's; when both
    // are the same object, it is called once.
    if (body && body->gameObject != own) {
      if (enter) engine.DispatchTriggerEnter(*body->gameObject, other);
      else engine.DispatchTriggerExit(*body->gameObject, other);
    }
  };
  for (auto& p : exited) {
    Collider* a = p.trigger.get();
    Collider* b = p.other.get();
    // Looked up again because an earlier callback in this loop may have destroyed either collider.
    if (!a || !b) continue;
    dispatch(*a, *b, false);
    dispatch(*b, *a, false);
  }
  for (auto& p : entered) {
    Collider* a = p.trigger.get();
    Collider* b = p.other.get();
    if (!a || !b) continue;
    dispatch(*a, *b, true);
    dispatch(*b, *a, true);
  }
}

void PhysicsService::ForgetPairsOf(const Collider& c) {
  std::erase_if(pairs_, [&c](const Pair& p) { return p.trigger.get() == &c || p.other.get() == &c; });
}

void PhysicsService::SyncIfStale() {
  // One sync per frame is enough unless colliders or bodies came or went; a mere move later in the
  // frame goes unnoticed here.
  if (syncedFrame_ == engine.time.frameCount && !scene_->changed()) return;
  scene_->SyncFromObjects();
  syncedFrame_ = engine.time.frameCount;
}

void PhysicsService::SyncTransforms() {
  scene_->SyncFromObjects();
  syncedFrame_ = engine.time.frameCount;
}

bool PhysicsService::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask) {
  SyncIfStale();
  auto hits = scene_->Raycast(ray, maxDistance, layerMask, true);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsService::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  SyncIfStale();
  return scene_->Raycast(ray, maxDistance, layerMask, false);
}

std::vector<Collider*> PhysicsService::OverlapSphere(Vector3 center, float radius, int layerMask) {
  SyncIfStale();
  return scene_->OverlapSphere(center, radius, layerMask);
}

void PhysicsService::AddCollider(Collider& c) { scene_->AddCollider(c); }

void PhysicsService::RemoveCollider(Collider& c) {
  ForgetPairsOf(c);
  scene_->RemoveCollider(c);
}

void PhysicsService::AddBody(Rigidbody& rb) { scene_->AddBody(rb); }

void PhysicsService::RemoveBody(Rigidbody& rb) { scene_->RemoveBody(rb); }

}  // namespace velmora
