/*
 * Passes the model's animation events on, looking up the parent's EnemyBehaviour anew for each
 * one. Without a parent, or with a parent lacking that component, the event is dropped.
 */
#include "enemies/EnemyLinker.h"

#include "enemies/EnemyBehaviour.h"

namespace velmora {

namespace {
EnemyBehaviour* ParentEnemy(const Component& c) {
  Transform* parent = c.transform().parent();
  return parent ? parent->gameObject->GetComponent<EnemyBehaviour>() : nullptr;
}
}  // namespace

void EnemyLinker::Describe(TypeBuilder<EnemyLinker>& t) {
  // Clips name their events by these strings.
  t.Operation("DealDamage", &EnemyLinker::DealDamage);
  t.Operation("Shoot", &EnemyLinker::Shoot);
}

void EnemyLinker::DealDamage() {
  if (EnemyBehaviour* enemy = ParentEnemy(*this)) enemy->DealDamage();
}

void EnemyLinker::Shoot() {
  if (EnemyBehaviour* enemy = ParentEnemy(*this)) {
    enemy->InstantiateBullet();
    enemy->PlayShootSound();
  }
}

}  // namespace velmora
