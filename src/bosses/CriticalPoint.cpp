/*
 * Passes a weak-point hit on to the boss's health pool, then switches the point's own object off.
 */
#include "bosses/CriticalPoint.h"

#include "bosses/BossHealthController.h"
#include "engine/content/FieldTraits.h"

namespace velmora {

void CriticalPoint::Describe(TypeBuilder<CriticalPoint>& t) {
  t.Field("bossHealthController", &CriticalPoint::bossHealthController);
  t.Operation("StaggerDamage", &CriticalPoint::StaggerDamage);
}

void CriticalPoint::StaggerDamage(int damage) {
  if (bossHealthController) bossHealthController->StaggerDamage(damage);
  // Runs even without a pool, so a hit point disappears regardless.
  gameObject->SetActive(false);
}

}  // namespace velmora
