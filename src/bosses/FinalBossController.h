#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "bosses/HitCountedBoss.h"
#include "enemies/EnemySoundEffectController.h"
#include "engine/content/FieldTraits.h"
#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"

namespace velmora {

class Animator;
class GameController;
class NavMeshAgent;

// The last level's boss. It walks its arena on the navmesh and fights in phases: it charges
// the player with one target (a group of weak points) exposed; enough hits on the target
// stagger it, reaching the player makes it strike. After either it walks home and drops a
// wave of four capsules, and charges again once the wave's four enemies are dead. Each
// stagger moves the fight to the next target and, once home, to the next kind of capsule
// enemy; the stagger of the fourth phase kills it, and the level is won six seconds later.
// Body damage through its health pool can kill it too. Once dead it stays dead: no charge,
// no retreat and no capsules follow, whatever routine was running.
class FinalBossController : public HitCountedBoss {
 public:
  static constexpr const char* kTypeName = "FinalBossController";
  enum class BOSS_STATE : int32_t {
    none = 0, idle = 1, moving = 2, retreating = 3, attacking = 4, staggered = 5, dead = 6
  };
  using SOUND_CLIP = EnemySoundEffectController::SOUND_CLIP;

  BOSS_STATE state = BOSS_STATE::idle;
  float attackingDistance = 3;              // world units; nearer than this the charge strikes
  float runningSpeed = 2;                   // world units per second while charging
  float retreatSpeed = 1;                   // world units per second while walking home
  Ref<Transform> originalPosition;          // home
  PrefabRef capsuleTemplate;                // carries a CapsuleBehaviour
  Ref<Transform> capsuleParentTransform;    // its direct children are the drop points
  std::vector<Ref<Transform>> capsuleSpawnPositions;  // filled on the first frame; four used
  Ref<GameObject> capsuleHint;              // words shown as the first capsule drops (once: they remove themselves)
  float currentStaggerDamage = 0;           // hits counted on the current target
  float damageNeededToStagger = 1;          // hits on the current target that stagger
  Ref<NavMeshAgent> agent;                  // this object's; taken on the first frame
  Ref<GameController> gameController;       // found on the first frame
  Ref<Animator> anim;                       // this object's; taken on the first frame
  float playerDistance = 0;                 // world units, refreshed every frame
  bool canCreateCapsules = false;           // drops are allowed
  std::vector<Ref<GameObject>> targets;     // the weak-point groups; 0, 1 and 2 are used
  int32_t targetIndex = 0;                  // the current target
  int32_t enemyToSpawnIndex = 0;            // 0 zombies, 1 robots, 2 mutants, 3 a mix
  bool canChangeEnemyIndex = false;         // a stagger lets the next arrival home advance the kind
  Ref<GameObject> reCenterCanvas;           // the re-centering control, shown during the fight
  Ref<EnemySoundEffectController> enemySoundEffectController;
  bool alreadySpawned = false;              // this retreat's capsule permission has been started
  bool killInNextStagger = false;           // the next stagger kills
  float rotationSpeed = 2;                  // radians per second, turning while idle
  int32_t capsulesToSpawn = 0;              // capsules dropped this wave minus their dead enemies
  float timerToSpawn = 0.5f;                // seconds to the next drop
  bool fightStarted = false;                // "StartAttack" has come (read by the HUD's bar)

  void Start() override;
  void Update() override;

  // The entrance sequence is over ("StartAttack").
  void StartAttack();
  // One hit on a weak point of the current target.
  void Stagger() override;
  // Death ("KillEnemy"); a second call only logs.
  void KillEnemy();
  // An enemy released from a capsule died.
  void CheckForEnemiesDefeated();
  // The blow of the attack animation lands.
  void DealDamage();

  static void Describe(TypeBuilder<FinalBossController>& t);

 private:
  void GetCapsuleSpawnPositions();
  void RotateTowardsPlayer();
  void MoveTowardsPlayer();
  void MoveTowardsOriginalPosition();
  void StartRetreat();
  void StartMoveAnimation();
  void StopMoveAnimation();
  void StopAgent();
  void ResumeAgent();
  void Attack();
  void CreateCapsules();
  int32_t GetRandomEnemy();
  void UpdateTarget();
  void UpdateEnemyIndex();
  void ActivateCurrentTarget();
  void DisableCurrentTarget();
  GameObject* CurrentTarget() const;
  GameObject* Player() const;
  void PlaySound(SOUND_CLIP clip);

  Routine StartBossEncounter();
  Routine BeginMovement();
  Routine PerformAttack();
  Routine StartStagger();
  Routine AllowSpawn();
  Routine EndGame();
};

}  // namespace velmora

template <>
struct velmora::EnumNames<velmora::FinalBossController::BOSS_STATE> {
  static constexpr std::array<const char*, 7> names{"none",      "idle",      "moving", "retreating",
                                                    "attacking", "staggered", "dead"};
};
