/*
 * Registers the enemy components by calling TypeOf for each; the calls matter, not their results.
 */
#include "enemies/EnemiesComponents.h"

#include "enemies/BulletBehaviour.h"
#include "enemies/DestroyAfterSeconds.h"
#include "enemies/EnemyActivator.h"
#include "enemies/EnemyBehaviour.h"
#include "enemies/EnemyLinker.h"
#include "enemies/EnemySoundEffectController.h"
#include "enemies/HitFlash.h"
#include "enemies/RotateEnemyScoreText.h"
#include "enemies/WorldAnchoredLabel.h"

namespace velmora {
// A component added to this folder needs its own line here, or this function will not register it.
void RegisterEnemiesComponents() {
  TypeOf<EnemyBehaviour>();
  TypeOf<BulletBehaviour>();
  TypeOf<DestroyAfterSeconds>();
  TypeOf<EnemySoundEffectController>();
  TypeOf<EnemyLinker>();
  TypeOf<EnemyActivator>();
  TypeOf<RotateEnemyScoreText>();
  TypeOf<WorldAnchoredLabel>();
  TypeOf<HitFlash>();
}
}  // namespace velmora
