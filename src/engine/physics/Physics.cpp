/*
 * Forwards each static query to the physics service of the current engine, looked up anew per
 * call, so no state is kept here.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsService.h"

namespace velmora {

namespace {
PhysicsService* CurrentPhysics() {
  // Null stands for both no engine and no service.
  return Engine::HasCurrent() ? Engine::Current().GetService<PhysicsService>() : nullptr;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask) {
  PhysicsService* p = CurrentPhysics();
  // Without a service this gives false and leaves hit untouched.
  return p && p->Raycast(ray, maxDistance, hit, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  PhysicsService* p = CurrentPhysics();
  return p ? p->RaycastAll(ray, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
  PhysicsService* p = CurrentPhysics();
  return p ? p->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

void Physics::SyncTransforms() {
  if (PhysicsService* p = CurrentPhysics()) p->SyncTransforms();
}

}  // namespace velmora
