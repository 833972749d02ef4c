/*
 * Steps a projectile toward its target's current position each frame while its health lasts. Being
 * shot down and touching the player both lead to StopParticle, which halts it, informs the robot
 * and schedules removal. The robot fills in target, speed and robotParent after creating it;
 * without a target it is not moved.
 */
#include "enemies/BulletBehaviour.h"

#include "frontend/DamageDirectionMarker.h"
#include "player/HealthController.h"

#include "engine/content/FieldTraits.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"

namespace velmora {

namespace {
constexpr float kRemoveDelay = 1;  // seconds from the end of the flight to removal
constexpr int kContactDamage = 1;
}  // namespace

void BulletBehaviour::Describe(TypeBuilder<BulletBehaviour>& t) {
  t.Field("bulletHealth", &BulletBehaviour::bulletHealth);
  t.Field("robotParent", &BulletBehaviour::robotParent);
  t.Field("target", &BulletBehaviour::target);
  t.Field("speed", &BulletBehaviour::speed);
  t.Operation("ReceiveDamage", &BulletBehaviour::ReceiveDamage);
  t.Operation("MoveTowardsPlayer", &BulletBehaviour::MoveTowardsPlayer);
  t.Operation("StopParticle", &BulletBehaviour::StopParticle);
}

void BulletBehaviour::Update() {
  if (bulletHealth <= 0) StopParticle();
  else MoveTowardsPlayer();
}

void BulletBehaviour::OnTriggerEnter(Collider& other) {
  // The entering body: a part under a Rigidbody enters as that body's object.
  Rigidbody* body = other.attachedRigidbody();
  GameObject* entering = body ? body->gameObject : other.gameObject;
  if (!entering->CompareTag("Player")) return;
  // Invulnerability is read before the damage message goes out, so the marker reflects the
  // player's state as the hit arrived.
  if (auto* health = entering->GetComponent<HealthController>(); health && !health->isInvulnerable)
    DamageDirectionMarker::Report(gameObject->engine(), transform().position());
  entering->SendMessage("ReceiveDamage", kContactDamage);
  StopParticle();
}

// Ending is left to the next Update, so further hits in the same frame merely take the health
// below zero.
void BulletBehaviour::ReceiveDamage(int damage) { bulletHealth -= damage; }

void BulletBehaviour::MoveTowardsPlayer() {
  if (!target) return;
  Transform& t = transform();
  // At speed 5 and a frame of 0.02 seconds the step is at most 0.1 units.
  t.SetPosition(Vector3::MoveTowards(t.position(), target->position(), speed * gameObject->engine().time.deltaTime));
}

void BulletBehaviour::StopParticle() {
  if (auto* body = GetComponent<Rigidbody>()) body->velocity = Vector3::zero();
  if (transform().childCount() > 0)
    if (auto* trail = transform().GetChild(0)->gameObject->GetComponent<ParticleEffect>()) trail->Stop();
  if (robotParent) robotParent->SendMessage("ResumeChasing");
  // Each run asks again; the earliest request is the one that removes the object.
  gameObject->engine().Destroy(gameObject, kRemoveDelay);
}

}  // namespace velmora
