#pragma once
#include <cstdint>

#include "engine/core/Engine.h"

namespace velmora {

class BossController;
class HitCountedBoss;

// A boss's health pool, on the boss object: shots at the body and at the weak points both
// drain it, but only a body hit (or the end of a stagger) checks for the death. It serves one
// boss; with both references set, only bossController is used.
class BossHealthController : public Component {
 public:
  static constexpr const char* kTypeName = "BossHealthController";

  Ref<BossController> bossController;      // the boss of a loop; may be empty
  Ref<HitCountedBoss> finalBossController;  // the final boss; may be empty
  int32_t MAX_HEALTH = 20;                 // health on the first frame
  int32_t health = 20;                     // may fall below zero

  void Start() override;

  // A shot at the body ("ReceiveDamage" with the gun damage).
  void ReceiveDamage(int damage);
  // A shot at a weak point, passed on by its CriticalPoint. No death check follows.
  void StaggerDamage(int damage);
  // Sends "KillEnemy" to the boss once health is gone.
  void CheckDead();

  static void Describe(TypeBuilder<BossHealthController>& t);
};

}  // namespace velmora
