#include "bosses/BossesComponents.h"

#include "bosses/BossAnimationLinker.h"
#include "bosses/BossController.h"
#include "bosses/BossHealthController.h"
#include "bosses/CriticalPoint.h"
#include "bosses/CriticalPointTargetActivator.h"
#include "bosses/WeakPointHint.h"

namespace velmora {
void RegisterBossesComponents() {
  TypeOf<BossController>();
  TypeOf<BossAnimationLinker>();
  TypeOf<BossHealthController>();
  TypeOf<CriticalPoint>();
  TypeOf<CriticalPointTargetActivator>();
  TypeOf<WeakPointHint>();
}
}  // namespace velmora
