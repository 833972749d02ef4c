#pragma once
#include "engine/core/Engine.h"

namespace velmora {

class BossController;

// On the boss's animated model, a direct child of the boss: the attack clips' events land
// here and are passed on to the parent's BossController.
class BossAnimationLinker : public Component {
 public:
  static constexpr const char* kTypeName = "BossAnimationLinker";

  Ref<BossController> bossController;  // the parent's; taken on the first frame

  void Start() override;

  void SlowTime();
  void ResumeTime();
  void DealDamage();
  void EndAttackPhase();

  static void Describe(TypeBuilder<BossAnimationLinker>& t);
};

}  // namespace velmora
