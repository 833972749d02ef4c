#pragma once
#include <array>
#include <cstdint>

#include "enemies/EnemySoundEffectController.h"
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

class Animator;
class GameController;

// The boss of a loop: it faces the player, attacks every few seconds and sets the ride's
// speed while it lives. During an attack only its weak points can be hit; enough weak-point
// damage before the attack ends staggers it. The attack itself (slowing time, the blow, its
// end) is told by the model's animation events, which reach this component through the
// model's BossAnimationLinker. Its death stops the ride, opens the bridge and ends the loop.
class BossController : public Component {
 public:
  static constexpr const char* kTypeName = "BossController";
  enum class BOSS_STATE : int32_t { none = 0, idle = 1, attacking = 2, staggered = 3, dead = 4 };
  using SOUND_CLIP = EnemySoundEffectController::SOUND_CLIP;
  static constexpr int32_t NO_STAGGER = 1000;  // damageNeededToStagger outside an attack

  BOSS_STATE state = BOSS_STATE::none;      // none until the entrance hands over ("StartAttack")
  float timeToAttack = 5;                   // seconds in idle before each attack
  float attackCounter = 0;                  // seconds counted in idle since the last attack began
  Ref<GameController> gameController;       // the level's ride; found on the first frame
  Ref<Animator> anim;                       // the boss model's animation
  int32_t damageNeededToStagger = NO_STAGGER;  // weak-point damage that staggers this attack
  int32_t currentStaggerDamage = 0;         // weak-point damage since the last reset
  float speedWhileBossBattle = 3;           // world units per second, the ride during the fight
  float prevSpeed = 0;                      // world units per second, the ride before the fight
  Ref<Animator> bridgeOrDoorAnimator;       // opened by "showBridge" after the death
  Ref<GameObject> reCenterCanvas;           // the re-centering control, shown only during the fight
  Ref<EnemySoundEffectController> enemySoundEffectController;
  float rotationSpeed = 2;                  // radians per second, turning toward the player
  int32_t attackIndex = 0;                  // variant of the current attack, 0 or 1
  float prevAnimationSpeed = 1;             // the model's animation speed saved by SlowTime
  float prevCharacterSpeed = 0;             // world units per second, the ride saved by SlowTime

  void Start() override;
  void Update() override;

  // The entrance is over: the fight begins.
  void StartAttack();
  // Animation events of the attack clips (through the linker).
  // The weak points are out: the boss moves at a crawl and the ride slows to 1.
  void SlowTime();
  // Back to the speeds the last SlowTime saved; before any SlowTime it changes nothing.
  void ResumeTime();
  // The blow lands: the player loses one health point.
  void DealDamage();
  // The attack is over: back to idle, the body hittable again.
  void EndAttackPhase();
  // The health pool is empty ("KillEnemy"). Runs once; a second call only logs.
  void KillEnemy();
  // Scheduled after the death.
  void ShowBridge();
  void ResumeMovement();

  static void Describe(TypeBuilder<BossController>& t);

 private:
  void SetSpeed();
  void RotateTowardsPlayer();
  void CountToAttack();
  Routine Attack();
  Routine Stagger();
  void SetBodyHittable(bool hittable);
  void PlaySound(SOUND_CLIP clip);

  bool timeSlowed_ = false;  // a SlowTime has saved speeds for ResumeTime to restore
};

}  // namespace velmora

template <>
struct velmora::EnumNames<velmora::BossController::BOSS_STATE> {
  static constexpr std::array<const char*, 5> names{"none", "idle", "attacking", "staggered", "dead"};
};
