/*
 * Keeps a visibility flag current from the engine's callbacks; EnemyBehaviour::Update reads it to
 * decide whether to act.
 */
#include "enemies/EnemyActivator.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void EnemyActivator::Describe(TypeBuilder<EnemyActivator>& t) {
  t.Field("isVisible", &EnemyActivator::isVisible);
  t.Field("isMutantBoss", &EnemyActivator::isMutantBoss);
}

void EnemyActivator::OnBecameVisible() { isVisible = true; }
void EnemyActivator::OnBecameInvisible() { isVisible = false; }

}  // namespace velmora
