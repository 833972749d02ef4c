#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace velmora {

class BulletScene;
class Collider;
class Engine;
class Rigidbody;

// The physics world of one engine (Bullet behind it; the same world runs windowed and
// headless). Each fixed step of 0.02 s scaled time, after every FixedUpdate:
//   1. kinematic bodies and colliders without a dynamic body take their poses from their
//      transforms, and so does a dynamic body whose transform code has moved;
//   2. the world steps; dynamic bodies write their poses and velocities back;
//   3. trigger contacts are compared with the last step's, and OnTriggerExit, then
//      OnTriggerEnter, run on both objects of each pair that ended or began.
// A pair counts when one of its colliders is a trigger and at least one of the two belongs
// to a Rigidbody; colliders of the same body never pair. The callbacks receive the other
// collider and also reach the other side's Rigidbody object where that is not the
// collider's own. A collider that is disabled, deactivated or destroyed while in a trigger
// leaves without an exit call on either side (its pairs are simply forgotten); enabled
// again inside, it enters again.
class PhysicsService : public EngineService {
 public:
  explicit PhysicsService(Engine& e);
  ~PhysicsService() override;
  // Adds the physics service to the engine; physics needs no device, so windowed and
  // headless engines get the same one. Install before content loads.
  static PhysicsService* Install(Engine& e);

  void FixedStep(float dt) override;

  // --- queries (Physics:: forwards here; see Physics.h) ---
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask);
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask);
  void SyncTransforms();

  // World gravity, world units per second squared; (0, -9.81, 0) at start.
  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 g);
  // Physics steps run so far.
  int64_t stepCount() const { return stepCount_; }

  // --- registration, from the components' OnEnable and OnDisable ---
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);

  // The mass the simulation uses for a Rigidbody's `mass` field.
  static float EffectiveMass(float mass) { return mass > 1e-4f ? mass : 1e-4f; }

 private:
  void SyncIfStale();
  void UpdateTriggers();
  void ForgetPairsOf(const Collider& c);

  struct Pair {
    Ref<Collider> trigger;  // the trigger of the pair (either one, when both are)
    Ref<Collider> other;
    bool Is(const Collider* a, const Collider* b) const {
      return (trigger.get() == a && other.get() == b) || (trigger.get() == b && other.get() == a);
    }
  };

  std::unique_ptr<BulletScene> scene_;
  std::vector<Pair> pairs_;  // trigger contacts of the last step, in the order they began
  Vector3 gravity_{0, -9.81f, 0};
  int64_t stepCount_ = 0;
  int64_t syncedFrame_ = -1;  // frame of the last sync of transforms into the world
};

}  // namespace velmora
