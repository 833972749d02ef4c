/*
 * Registers the body with the physics service while it is enabled, and turns AddForce calls into
 * motion. Forces and accelerations add up in pendingAcceleration_ until the next step; the other
 * two modes change velocity directly.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsService.h"

namespace velmora {

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Field("useGravity", &Rigidbody::useGravity);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("freezeRotation", &Rigidbody::freezeRotation);
  t.Field("velocity", &Rigidbody::velocity);
}

void Rigidbody::OnEnable() {
  if (auto* physics = gameObject->engine().GetService<PhysicsService>()) physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (auto* physics = gameObject->engine().GetService<PhysicsService>()) physics->RemoveBody(*this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic) return;
  float m = PhysicsService::EffectiveMass(mass);
  // Only the mass-based modes divide: 10 newtons on a 2 kg body add 5 units per second squared, in
  // Acceleration mode 10 whatever the mass.
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force / m; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity += force / m; break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

}  // namespace velmora
