/*
 * Passes four operations, registered by name, from the animated model to the BossController on its
 * parent. Start looks the controller up once, and each operation then forwards to the method of
 * the same name.
 */
#include "bosses/BossAnimationLinker.h"

#include "bosses/BossController.h"

namespace velmora {

void BossAnimationLinker::Describe(TypeBuilder<BossAnimationLinker>& t) {
  t.Operation("SlowTime", &BossAnimationLinker::SlowTime);
  t.Operation("ResumeTime", &BossAnimationLinker::ResumeTime);
  t.Operation("DealDamage", &BossAnimationLinker::DealDamage);
  t.Operation("EndAttackPhase", &BossAnimationLinker::EndAttackPhase);
}

void BossAnimationLinker::Start() {
  Transform* parent = transform().parent();
  // Only the direct parent is searched. Without a parent the reference is null, and the operations
  // do nothing.
  bossController = parent ? parent->gameObject->GetComponent<BossController>() : nullptr;
}

void BossAnimationLinker::SlowTime() {
  if (bossController) bossController->SlowTime();
}

void BossAnimationLinker::ResumeTime() {
  if (bossController) bossController->ResumeTime();
}

void BossAnimationLinker::DealDamage() {
  if (bossController) bossController->DealDamage();
}

void BossAnimationLinker::EndAttackPhase() {
  if (bossController) bossController->EndAttackPhase();
}

}  // namespace velmora
