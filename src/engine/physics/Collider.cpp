/*
 * Registers a collider with the physics service while it is enabled, and finds its body by walking
 * up the parents.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"

namespace velmora {

void Collider::OnEnable() {
  if (auto* physics = gameObject->engine().GetService<PhysicsService>()) physics->AddCollider(*this);
}

void Collider::OnDisable() {
  if (auto* physics = gameObject->engine().GetService<PhysicsService>()) physics->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The walk starts at the collider's own object and passes over disabled bodies.
  for (Transform* t = &transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject->GetComponents<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

}  // namespace velmora
