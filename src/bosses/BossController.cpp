#include "bosses/BossController.h"

#include "bosses/BossHealthController.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "frontend/MusicController.h"
#include "level/GameController.h"
#include "player/HealthController.h"
#include "services/PlayServices.h"
#include "services/ServiceIds.h"

namespace velmora {

namespace {
constexpr float kSlowAnimationSpeed = 0.06f;  // the model's speed while its weak points are out
constexpr float kSlowRideSpeed = 1;           // world units per second, the ride meanwhile
constexpr float kAttackLength = 10;           // seconds the attack routine holds
constexpr float kStaggerLength = 2;           // seconds
constexpr float kShowBridgeDelay = 5;         // seconds from the death
constexpr float kResumeMovementDelay = 6.5f;  // seconds from the death
constexpr int32_t kStaggerDamageByVariant[] = {2, 4};
}  // namespace

void BossController::Describe(TypeBuilder<BossController>& t) {
  t.Field("state", &BossController::state);
  t.Field("timeToAttack", &BossController::timeToAttack);
  t.Field("anim", &BossController::anim);
  t.Field("speedWhileBossBattle", &BossController::speedWhileBossBattle);
  t.Field("bridgeOrDoorAnimator", &BossController::bridgeOrDoorAnimator);
  t.Field("reCenterCanvas", &BossController::reCenterCanvas);
  t.Field("enemySoundEffectController", &BossController::enemySoundEffectController);
  t.Field("rotationSpeed", &BossController::rotationSpeed);
  t.Operation("StartAttack", &BossController::StartAttack);
  t.Operation("SlowTime", &BossController::SlowTime);
  t.Operation("ResumeTime", &BossController::ResumeTime);
  t.Operation("DealDamage", &BossController::DealDamage);
  t.Operation("EndAttackPhase", &BossController::EndAttackPhase);
  t.Operation("KillEnemy", &BossController::KillEnemy);
  t.Operation("ShowBridge", &BossController::ShowBridge);
  t.Operation("ResumeMovement", &BossController::ResumeMovement);
}

// ---------------------------------------------------------------- first frame, every frame

void BossController::Start() {
  gameController = gameObject->engine().FindObjectOfType<GameController>();
  SetSpeed();
  if (reCenterCanvas) reCenterCanvas->SetActive(false);
}

void BossController::Update() {
  switch (state) {
    case BOSS_STATE::none:
    case BOSS_STATE::dead:
      break;
    case BOSS_STATE::idle:
      RotateTowardsPlayer();
      CountToAttack();
      break;
    case BOSS_STATE::attacking:
      RotateTowardsPlayer();
      // Checked here rather than in the hit, so the stagger starts at the frame after it.
      if (currentStaggerDamage >= damageNeededToStagger) StartRoutine(Stagger());
      break;
    case BOSS_STATE::staggered:
      RotateTowardsPlayer();
      break;
  }
}

// ---------------------------------------------------------------- public operations

void BossController::StartAttack() {
  state = BOSS_STATE::idle;
  PlaySound(SOUND_CLIP::pose);
  if (reCenterCanvas) reCenterCanvas->SetActive(true);
}

void BossController::SlowTime() {
  prevAnimationSpeed = anim ? anim->speed : 1;
  prevCharacterSpeed = gameController ? gameController->speed : 0;
  timeSlowed_ = true;
  if (anim) anim->speed = kSlowAnimationSpeed;
  if (gameController) gameController->speed = kSlowRideSpeed;
}

void BossController::ResumeTime() {
  // Nothing was saved before the first SlowTime: the speeds of the moment are the right ones.
  if (!timeSlowed_) return;
  if (anim) anim->speed = prevAnimationSpeed;
  if (gameController) gameController->speed = prevCharacterSpeed;
}

void BossController::DealDamage() {
  PlaySound(SOUND_CLIP::attack);
  GameObject* player = gameController ? gameController->player.get() : nullptr;
  if (auto* health = player ? player->GetComponent<HealthController>() : nullptr) health->ReceiveDamage(1);
}

void BossController::EndAttackPhase() {
  // A dead boss stays dead, whatever event its model still fires.
  if (state == BOSS_STATE::dead) return;
  damageNeededToStagger = NO_STAGGER;
  currentStaggerDamage = 0;
  state = BOSS_STATE::idle;
  SetBodyHittable(true);
}

void BossController::KillEnemy() {
  if (state == BOSS_STATE::dead) {
    gameObject->engine().log.Info("Boss already dead!");
    return;
  }
  state = BOSS_STATE::dead;
  PlaySound(SOUND_CLIP::death);
  if (anim) anim->SetTrigger("dead");
  if (PlayServices::instance) PlayServices::instance->UnlockAchievement(ServiceIds::achievement_spike_mutant);
  SetBodyHittable(false);
  // The player halts but can still look about until the loop ends.
  if (gameController) gameController->SetRideState(GameController::MOVEMENT_STATE::shoot);
  Invoke("ShowBridge", kShowBridgeDelay);
  Invoke("ResumeMovement", kResumeMovementDelay);
  if (gameController) gameController->speed = prevSpeed;
  if (reCenterCanvas) reCenterCanvas->SetActive(false);
}

void BossController::ShowBridge() {
  if (auto* music = gameObject->engine().FindObjectOfType<MusicController>()) StartRoutine(music->StopBossMusic());
  if (bridgeOrDoorAnimator) bridgeOrDoorAnimator->SetTrigger("showBridge");
}

void BossController::ResumeMovement() {
  if (gameController) gameController->EndLoop();
}

// ---------------------------------------------------------------- private steps

void BossController::SetSpeed() {
  if (!gameController) return;
  prevSpeed = gameController->speed;
  gameController->speed = speedWhileBossBattle;
}

void BossController::RotateTowardsPlayer() {
  GameObject* player = gameController ? gameController->player.get() : nullptr;
  if (!player) return;
  Transform& t = transform();
  // In full 3D: the boss also leans up or down toward the player.
  Vector3 wanted = player->transform.position() - t.position();
  Vector3 facing = Vector3::RotateTowards(t.forward(), wanted, rotationSpeed * gameObject->engine().time.deltaTime, 0);
  t.SetRotation(Quaternion::LookRotation(facing, Vector3::up()));
}

void BossController::CountToAttack() {
  attackCounter += gameObject->engine().time.deltaTime;
  if (timeToAttack <= attackCounter) {
    StartRoutine(Attack());
    attackCounter = 0;
  }
}

Routine BossController::Attack() {
  state = BOSS_STATE::attacking;
  attackIndex = gameObject->engine().random.Range(0, 2);
  if (anim) anim->SetTrigger("attack");
  SetBodyHittable(false);
  // Damage left over from an attack that neither ended nor staggered still counts.
  damageNeededToStagger = kStaggerDamageByVariant[attackIndex];
  if (anim) anim->SetInteger("attackIndex", attackIndex);
  co_await WaitForSeconds{kAttackLength};
}

Routine BossController::Stagger() {
  SetBodyHittable(true);
  PlaySound(SOUND_CLIP::damage);
  state = BOSS_STATE::staggered;
  ResumeTime();
  if (anim) anim->SetTrigger("stagger");
  co_await WaitForSeconds{kStaggerLength};
  // A body hit may have killed the boss meanwhile: it stays dead, with one death sequence.
  if (state == BOSS_STATE::dead) co_return;
  damageNeededToStagger = NO_STAGGER;
  currentStaggerDamage = 0;
  state = BOSS_STATE::idle;
  if (auto* health = GetComponent<BossHealthController>()) health->CheckDead();
}

void BossController::SetBodyHittable(bool hittable) {
  if (auto* body = GetComponent<Collider>()) body->SetEnabled(hittable);
}

void BossController::PlaySound(SOUND_CLIP clip) {
  if (enemySoundEffectController) enemySoundEffectController->PlaySound(clip);
}

}  // namespace velmora
