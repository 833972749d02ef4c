/*
 * Ends the level when an object tagged Player enters the trigger, handing the win to the scene's
 * GameController.
 */
#include "level/FallEndLevel.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "level/GameController.h"

namespace velmora {

void FallEndLevel::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  // Kinematic again, so physics stops moving the fallen body.
  if (Rigidbody* body = other.attachedRigidbody()) body->isKinematic = true;
  if (auto* game = gameObject->engine().FindObjectOfType<GameController>()) game->WinGame();
}

}  // namespace velmora
