/*
 * Calls TypeOf once for each boss-fight component type, so that the content loader knows them.
 * Nothing is done with a result: the calls are made for their effect alone. A further boss
 * component needs its own line here.
 */
#include "bosses/BossesComponents.h"

#include "bosses/BossAnimationLinker.h"
#include "bosses/BossController.h"
#include "bosses/BossHealthController.h"
#include "bosses/BossHealthBar.h"
#include "bosses/CapsuleBehaviour.h"
#include "bosses/CriticalPoint.h"
#include "bosses/CriticalPointTargetActivator.h"
#include "bosses/WeakPointHint.h"
#include "bosses/FinalBossAnimationLinker.h"
#include "bosses/FinalBossController.h"
#include "bosses/HordeLockPoint.h"

namespace velmora {
void RegisterBossesComponents() {
  TypeOf<BossController>();
  TypeOf<BossAnimationLinker>();
  TypeOf<BossHealthController>();
  TypeOf<BossHealthBar>();
  TypeOf<CriticalPoint>();
  TypeOf<CriticalPointTargetActivator>();
  TypeOf<WeakPointHint>();
  TypeOf<FinalBossController>();
  TypeOf<FinalBossAnimationLinker>();
  TypeOf<CapsuleBehaviour>();
  TypeOf<HordeLockPoint>();
}
}  // namespace velmora
