/*
 * Keeps one health number for a boss and turns hits into stagger progress or a death message.
 * ReceiveDamage ends in CheckDead, whereas StaggerDamage lowers the same number and reports the
 * weak-point hit to the boss.
 */
#include "bosses/BossHealthController.h"

#include "bosses/BossController.h"
#include "bosses/HitCountedBoss.h"

namespace velmora {

void BossHealthController::Describe(TypeBuilder<BossHealthController>& t) {
  t.Field("bossController", &BossHealthController::bossController);
  t.Field("finalBossController", &BossHealthController::finalBossController);
  t.Field("MAX_HEALTH", &BossHealthController::MAX_HEALTH);
  t.Operation("ReceiveDamage", &BossHealthController::ReceiveDamage);
  t.Operation("StaggerDamage", &BossHealthController::StaggerDamage);
  t.Operation("CheckDead", &BossHealthController::CheckDead);
}

void BossHealthController::Start() { health = MAX_HEALTH; }

void BossHealthController::ReceiveDamage(int damage) {
  health -= damage;
  CheckDead();
}

void BossHealthController::StaggerDamage(int damage) {
  health -= damage;
  // A loop's boss adds up the damage; a hit-counted one is told only that a hit happened.
  if (BossController* boss = bossController.get()) boss->currentStaggerDamage += damage;
  else if (HitCountedBoss* boss = finalBossController.get()) boss->Stagger();
}

void BossHealthController::CheckDead() {
  // Health is not reset here, so each later check sends the message again and the boss has to
  // ignore repeats.
  if (health > 0) return;
  if (BossController* boss = bossController.get()) boss->gameObject->SendMessage("KillEnemy");
  else if (HitCountedBoss* boss = finalBossController.get()) boss->gameObject->SendMessage("KillEnemy");
}

}  // namespace velmora
