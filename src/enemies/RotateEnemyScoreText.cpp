/*
 * Finds the player once, then turns toward it each frame; without one, the rotation stays
 * unchanged.
 */
#include "enemies/RotateEnemyScoreText.h"

namespace velmora {

void RotateEnemyScoreText::Start() {
  if (GameObject* p = gameObject->engine().FindWithTag("Player")) player = &p->transform;
}

void RotateEnemyScoreText::Update() {
  if (player) transform().LookAt(player->position(), Vector3::up());
}

}  // namespace velmora
