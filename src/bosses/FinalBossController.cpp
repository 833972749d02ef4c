/*
 * Runs a boss fight as a cycle of states driven by Update and timed routines. StartAttack leads
 * through a flinch to moving; the charge ends in an attack or, if enough weak-point hits land, a
 * stagger, and both lead to a retreat. During the retreat a wave of four capsules is dropped, and
 * once CheckForEnemiesDefeated has counted down to zero, BeginMovement starts the next charge.
 * Stagger also moves the fight to its next phase, and the fourth calls KillEnemy. Routines outlive
 * state changes, so those that set a state test for dead after waiting.
 */
#include "bosses/FinalBossController.h"

#include <string>

#include "bosses/CapsuleBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "level/GameController.h"
#include "player/HealthController.h"
#include "services/PlayServices.h"
#include "services/ServiceIds.h"

namespace velmora {

namespace {
constexpr float kTurnLimit = 175;            // degrees between the two rotations below which idle turns
constexpr float kChargeAnimationSpeed = 1.3f;
constexpr float kStaggerLength = 3.5f;       // seconds, also the flinch before each charge
constexpr float kAttackLength = 2.5f;        // seconds
constexpr float kSpawnPermissionDelay = 2;   // seconds from the retreat's start to the first drop's count-down
constexpr float kDropInterval = 0.5f;        // seconds between two drops
constexpr int32_t kCapsulesPerWave = 4;
constexpr float kHomeReach = 0.5f;           // world units
constexpr float kWinDelay = 6;               // seconds from the death to the win
constexpr int kAttackVariants = 3;
}  // namespace

void FinalBossController::Describe(TypeBuilder<FinalBossController>& t) {
  t.Field("state", &FinalBossController::state);
  t.Field("attackingDistance", &FinalBossController::attackingDistance);
  t.Field("runningSpeed", &FinalBossController::runningSpeed);
  t.Field("retreatSpeed", &FinalBossController::retreatSpeed);
  t.Field("originalPosition", &FinalBossController::originalPosition);
  t.Field("capsuleTemplate", &FinalBossController::capsuleTemplate);
  t.Field("capsuleParentTransform", &FinalBossController::capsuleParentTransform);
  t.Field("capsuleHint", &FinalBossController::capsuleHint);
  t.Field("targets", &FinalBossController::targets);
  t.Field("enemyToSpawnIndex", &FinalBossController::enemyToSpawnIndex);
  t.Field("reCenterCanvas", &FinalBossController::reCenterCanvas);
  t.Field("enemySoundEffectController", &FinalBossController::enemySoundEffectController);
  t.Field("rotationSpeed", &FinalBossController::rotationSpeed);
  t.Operation("StartAttack", &FinalBossController::StartAttack);
  t.Operation("KillEnemy", &FinalBossController::KillEnemy);
  t.Operation("CheckForEnemiesDefeated", &FinalBossController::CheckForEnemiesDefeated);
  t.Operation("DealDamage", &FinalBossController::DealDamage);
}

// ---------------------------------------------------------------- first frame, every frame

void FinalBossController::Start() {
  gameController = gameObject->engine().FindObjectOfType<GameController>();
  agent = GetComponent<NavMeshAgent>();
  anim = GetComponent<Animator>();
  GetCapsuleSpawnPositions();
  if (reCenterCanvas) reCenterCanvas->SetActive(false);
}

void FinalBossController::Update() {
  GameObject* player = Player();
  if (player) playerDistance = Vector3::Distance(transform().position(), player->transform.position());

  // Each test sees what the tests before it changed in this frame.
  if (state == BOSS_STATE::idle) {
    StopAgent();
    // When the two face each other their rotations are about 180 degrees apart, so below the limit
    // the boss still has more than 5 degrees to turn. This compares headings, not the direction to
    // the player.
    if (player && Quaternion::Angle(transform().rotation(), player->transform.rotation()) < kTurnLimit) {
      StartMoveAnimation();
      RotateTowardsPlayer();
    } else {
      StopMoveAnimation();
    }
  } else if (state == BOSS_STATE::none) {
    StopAgent();
  }
  if (state == BOSS_STATE::moving) {
    ActivateCurrentTarget();
    ResumeAgent();
    MoveTowardsPlayer();
    if (playerDistance < attackingDistance) {
      // The charge alone brings the weak points out. Reaching the player hides them, and a
      // half-finished count is lost, since ActivateCurrentTarget clears it the next time.
      DisableCurrentTarget();
      Attack();
    }
  }
  if (state == BOSS_STATE::retreating) {
    ResumeAgent();
    MoveTowardsOriginalPosition();
    // A latch for one retreat: StartRetreat clears it, so AllowSpawn is started once and not every
    // frame.
    if (!alreadySpawned) {
      StartRoutine(AllowSpawn());
      alreadySpawned = true;
    }
    if (canCreateCapsules) CreateCapsules();
    // With a wave enemy already dead the boss waits here, still retreating, for the rest.
    bool home = originalPosition &&
                Vector3::Distance(transform().position(), originalPosition->position()) < kHomeReach;
    // Drops happen only in this state, so idle has to wait for the fourth even if the boss is home
    // first.
    if (home && capsulesToSpawn == kCapsulesPerWave) {
      state = BOSS_STATE::idle;
      // Set after a stagger and not after a plain attack. As the index rises only here, with the
      // wave already dropped, the wave after the first stagger still brings the old kind.
      if (canChangeEnemyIndex) {
        canChangeEnemyIndex = false;
        UpdateEnemyIndex();
      }
    }
  }
  if (state == BOSS_STATE::attacking || state == BOSS_STATE::staggered || state == BOSS_STATE::dead) StopAgent();
}

// ---------------------------------------------------------------- public operations

void FinalBossController::StartAttack() {
  // Set before the flinch, so the health bar counts the fight as running during it.
  fightStarted = true;
  PlaySound(SOUND_CLIP::pose);
  if (reCenterCanvas) reCenterCanvas->SetActive(true);
  StartRoutine(StartBossEncounter());
}

void FinalBossController::Stagger() {
  // Weak points left out on a dead boss count for nothing.
  if (state == BOSS_STATE::dead) return;
  currentStaggerDamage += 1;  // a hit is a hit, whatever the gun's damage
  if (currentStaggerDamage < damageNeededToStagger) return;
  if (killInNextStagger) {
    KillEnemy();
    return;
  }
  // Must come before UpdateTarget, which changes targetIndex: afterwards this would hide the next
  // target and leave the old one out.
  DisableCurrentTarget();
  currentStaggerDamage = 0;
  state = BOSS_STATE::staggered;
  StartRoutine(StartStagger());
  UpdateTarget();
}

void FinalBossController::KillEnemy() {
  // Both the last stagger and an empty health pool lead here, and the pool can send its message
  // repeatedly; this test keeps EndGame to one run.
  if (state == BOSS_STATE::dead) {
    gameObject->engine().log.Info("Boss already dead!");
    return;
  }
  state = BOSS_STATE::dead;
  PlaySound(SOUND_CLIP::death);
  if (anim) {
    anim->SetBool("dead", true);
    anim->SetTrigger("stagger");
  }
  if (PlayServices::instance) PlayServices::instance->UnlockAchievement(ServiceIds::achievement_robotic_monstrosity);
  if (reCenterCanvas) reCenterCanvas->SetActive(false);
  StartRoutine(EndGame());
}

void FinalBossController::CheckForEnemiesDefeated() {
  // The same counter that CreateCapsules raises: four drops make it 4, and four calls bring it to
  // 0 and start the charge.
  --capsulesToSpawn;
  if (capsulesToSpawn <= 0) StartRoutine(BeginMovement());
}

void FinalBossController::DealDamage() {
  GameObject* player = Player();
  if (auto* health = player ? player->GetComponent<HealthController>() : nullptr) health->ReceiveDamage(1);
}

// ---------------------------------------------------------------- moving about

void FinalBossController::GetCapsuleSpawnPositions() {
  if (!capsuleParentTransform) return;
  // The order of the children is the drop order, since CreateCapsules uses its counter as the
  // index into this list.
  for (int i = 0; i < capsuleParentTransform->childCount(); ++i)
    capsuleSpawnPositions.push_back(capsuleParentTransform->GetChild(i));
}

void FinalBossController::RotateTowardsPlayer() {
  GameObject* player = Player();
  if (!player) return;
  Transform& t = transform();
  // In full 3D: the boss leans up or down toward the player too.
  Vector3 wanted = player->transform.position() - t.position();
  Vector3 facing = Vector3::RotateTowards(t.forward(), wanted, rotationSpeed * gameObject->engine().time.deltaTime, 0);
  t.SetRotation(Quaternion::LookRotation(facing, Vector3::up()));
}

void FinalBossController::MoveTowardsPlayer() {
  StartMoveAnimation();
  // The faster stride lasts through the attack or stagger that follows, until the walk home.
  if (anim) anim->speed = kChargeAnimationSpeed;
  GameObject* player = Player();
  if (!agent) return;
  agent->speed = runningSpeed;
  if (player) agent->SetDestination(player->transform.position());
}

void FinalBossController::MoveTowardsOriginalPosition() {
  StartMoveAnimation();
  if (anim) anim->speed = 1;
  if (!agent) return;
  agent->speed = retreatSpeed;
  if (originalPosition) agent->SetDestination(originalPosition->position());
}

void FinalBossController::StartRetreat() {
  alreadySpawned = false;
  state = BOSS_STATE::retreating;
}

void FinalBossController::StartMoveAnimation() {
  if (anim) anim->SetBool("walking", true);
}

void FinalBossController::StopMoveAnimation() {
  if (anim) anim->SetBool("walking", false);
}

void FinalBossController::StopAgent() {
  if (agent && !agent->isStopped) {
    // ResumeAgent does not restore the speed. MoveTowardsPlayer and MoveTowardsOriginalPosition
    // set it again, so resuming without one of them would leave the agent at speed 0.
    agent->speed = 0;
    agent->isStopped = true;
  }
}

void FinalBossController::ResumeAgent() {
  if (agent && agent->isStopped) agent->isStopped = false;
}

void FinalBossController::Attack() {
  StopMoveAnimation();
  StopAgent();
  // Leaving the moving state at once keeps the next frame from starting a second PerformAttack.
  state = BOSS_STATE::attacking;
  StartRoutine(PerformAttack());
}

// ---------------------------------------------------------------- capsules

void FinalBossController::CreateCapsules() {
  // The last drop of a wave leaves 0.5 here, so in a later wave the first capsule falls about 2 +
  // 0.5 = 2.5 seconds into the retreat and the others near 3, 3.5 and 4.
  timerToSpawn -= gameObject->engine().time.deltaTime;
  if (timerToSpawn >= 0) return;
  if (capsulesToSpawn >= 0 && capsulesToSpawn < static_cast<int32_t>(capsuleSpawnPositions.size()) &&
      capsuleSpawnPositions[capsulesToSpawn]) {
    Transform& point = *capsuleSpawnPositions[capsulesToSpawn];
    GameObject* capsule = Instantiate(capsuleTemplate, point.position(), point.rotation());
    // The first drop is a set piece of its own: say what the falling pods are.
    if (capsuleHint) capsuleHint->SetActive(true);
    if (auto* behaviour = capsule ? capsule->GetComponent<CapsuleBehaviour>() : nullptr) {
      using ENEMY = CapsuleBehaviour::ENEMY_IN_CAPSULE;
      switch (enemyToSpawnIndex) {
        case 0: behaviour->enemyInCapsule = ENEMY::zombie; break;
        case 1: behaviour->enemyInCapsule = ENEMY::robot; break;
        case 2: behaviour->enemyInCapsule = ENEMY::mutant; break;
        case 3: behaviour->enemyInCapsule = static_cast<ENEMY>(GetRandomEnemy()); break;
        default: break;  // the template's own enemy
      }
    }
  } else {
    gameObject->engine().log.Error("FinalBossController: no drop point for capsule " + std::to_string(capsulesToSpawn));
  }
  // Counted even when no drop point was found; otherwise the same index would fail again every
  // half second.
  ++capsulesToSpawn;
  timerToSpawn = kDropInterval;
  // Closed after the fourth drop until AllowSpawn opens it in the next retreat.
  if (capsulesToSpawn > kCapsulesPerWave - 1) canCreateCapsules = false;
}

int32_t FinalBossController::GetRandomEnemy() {
  using ENEMY = CapsuleBehaviour::ENEMY_IN_CAPSULE;
  Random& random = gameObject->engine().random;
  // 20 % mutants; of the rest 40 % robots: 32 % robots and 48 % zombies in all.
  if (random.value() <= 0.2f) return static_cast<int32_t>(ENEMY::mutant);
  if (random.value() <= 0.4f) return static_cast<int32_t>(ENEMY::robot);
  return static_cast<int32_t>(ENEMY::zombie);
}

// ---------------------------------------------------------------- targets and phases

void FinalBossController::UpdateTarget() {
  // Worked through from targetIndex 0: the first stagger gives target 1 needing 1 hit, the second
  // gives target 2 needing 2, and the third goes back to target 0 needing 1, with the kill flag
  // set.
  const int32_t was = targetIndex;
  targetIndex = was + 1;
  if (was == 2) {
    // The last phase: the first target again, and its stagger kills.
    killInNextStagger = true;
    damageNeededToStagger = 1;
    targetIndex = 0;
  } else if (was == 1) {
    damageNeededToStagger = 2;
  } else if (was == 0) {
    damageNeededToStagger = 1;
  }
}

void FinalBossController::UpdateEnemyIndex() { ++enemyToSpawnIndex; }

GameObject* FinalBossController::CurrentTarget() const {
  // An index outside the list gives null, which the callers take as no target to show or hide.
  if (targetIndex < 0 || targetIndex >= static_cast<int32_t>(targets.size())) return nullptr;
  return targets[targetIndex].get();
}

void FinalBossController::ActivateCurrentTarget() {
  GameObject* target = CurrentTarget();
  // This runs on every frame of the charge, so the count may be cleared only when the target is
  // still hidden. Without the test each frame would wipe the hits so far, and a target needing 2
  // hits in separate frames would never stagger the boss.
  if (target && !target->activeInHierarchy()) {
    // Shown again, the target starts its count afresh.
    currentStaggerDamage = 0;
    target->SetActive(true);
  }
}

void FinalBossController::DisableCurrentTarget() {
  GameObject* target = CurrentTarget();
  if (target && target->activeInHierarchy()) target->SetActive(false);
}

GameObject* FinalBossController::Player() const { return gameController ? gameController->player.get() : nullptr; }

void FinalBossController::PlaySound(SOUND_CLIP clip) {
  if (enemySoundEffectController) enemySoundEffectController->PlaySound(clip);
}

// ---------------------------------------------------------------- timed routines

Routine FinalBossController::StartBossEncounter() {
  if (anim) anim->SetTrigger("stagger");
  co_await WaitForSeconds{kStaggerLength};
  // The boss can be killed during the wait; without this test it would come back to life and
  // charge.
  if (state == BOSS_STATE::dead) co_return;
  state = BOSS_STATE::moving;
}

Routine FinalBossController::BeginMovement() {
  // The last wave enemy may fall after the boss has died, so the state is tested before the flinch
  // as well as after it.
  if (state == BOSS_STATE::dead) co_return;
  if (anim) anim->SetTrigger("stagger");
  co_await WaitForSeconds{kStaggerLength};
  if (state == BOSS_STATE::dead) co_return;
  state = BOSS_STATE::moving;
}

Routine FinalBossController::PerformAttack() {
  PlaySound(SOUND_CLIP::attack);
  if (anim) {
    anim->SetInteger("attackIndex", gameObject->engine().random.Range(0, kAttackVariants));
    anim->SetTrigger("attack");
  }
  co_await WaitForSeconds{kAttackLength};
  if (state == BOSS_STATE::dead) co_return;
  StartRetreat();
}

Routine FinalBossController::StartStagger() {
  StopMoveAnimation();
  StopAgent();
  PlaySound(SOUND_CLIP::damage);
  if (anim) anim->SetTrigger("stagger");
  co_await WaitForSeconds{kStaggerLength};
  if (state == BOSS_STATE::dead) co_return;
  StartRetreat();
  canChangeEnemyIndex = true;
}

Routine FinalBossController::AllowSpawn() {
  // Only opens the gate; the drops themselves are made by CreateCapsules, called from Update.
  co_await WaitForSeconds{kSpawnPermissionDelay};
  canCreateCapsules = true;
}

Routine FinalBossController::EndGame() {
  co_await WaitForSeconds{kWinDelay};
  // KillEnemy is the only starter of this routine and runs it once, so the win is declared once.
  if (gameController) gameController->WinGame();
}

}  // namespace velmora
