#include "enemies/EnemyBehaviour.h"

#include "frontend/DamageDirectionMarker.h"

#include <string>
#include <vector>

#include "bosses/FinalBossController.h"
#include "bosses/HordeLockPoint.h"
#include "enemies/BulletBehaviour.h"
#include "enemies/EnemyActivator.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "level/GameController.h"
#include "level/ScoreController.h"
#include "player/HealthController.h"
#include "save/SavedDataManager.h"

namespace velmora {

namespace {
constexpr float kShootingPose = 2;     // seconds the robot stands in its firing pose
constexpr float kSinkDelay = 3;        // seconds from death to sinking
constexpr float kSinkDepth = 7;        // world units the body sinks
constexpr float kLastLevelIdleWalk = 0.1f;  // "walk" of an idle last-level enemy: a restless stand
const std::string kWalk = "walk";  // the animator's walking speed, set every frame
}  // namespace

void EnemyBehaviour::Describe(TypeBuilder<EnemyBehaviour>& t) {
  t.Field("typeOfEnemy", &EnemyBehaviour::typeOfEnemy);
  t.Field("state", &EnemyBehaviour::state);
  t.Field("anim", &EnemyBehaviour::anim);
  t.Field("attackingDistance", &EnemyBehaviour::attackingDistance);
  t.Field("chaseSpeed", &EnemyBehaviour::chaseSpeed);
  t.Field("attackTime", &EnemyBehaviour::attackTime);
  t.Field("health", &EnemyBehaviour::health);
  t.Field("staggerTime", &EnemyBehaviour::staggerTime);
  t.Field("pointsGiven", &EnemyBehaviour::pointsGiven);
  t.Field("pointsToRemove", &EnemyBehaviour::pointsToRemove);
  t.Field("scoreCanvasAnimator", &EnemyBehaviour::scoreCanvasAnimator);
  t.Field("scoreText", &EnemyBehaviour::scoreText);
  t.Field("blueScoreColor", &EnemyBehaviour::blueScoreColor);
  t.Field("redScoreColor", &EnemyBehaviour::redScoreColor);
  t.Field("isInJail", &EnemyBehaviour::isInJail);
  t.Field("minTimeToShoot", &EnemyBehaviour::minTimeToShoot);
  t.Field("maxTimeToShoot", &EnemyBehaviour::maxTimeToShoot);
  t.Field("bulletSpeed", &EnemyBehaviour::bulletSpeed);
  t.Field("bulletTemplate", &EnemyBehaviour::bulletTemplate);
  t.Field("bulletPosition", &EnemyBehaviour::bulletPosition);
  t.Field("distanceToShoot", &EnemyBehaviour::distanceToShoot);
  t.Field("isHorde", &EnemyBehaviour::isHorde);
  t.Field("lastLevelEnemy", &EnemyBehaviour::lastLevelEnemy);
  t.Field("isSecondBossMinion", &EnemyBehaviour::isSecondBossMinion);
  t.Field("enemyActivator", &EnemyBehaviour::enemyActivator);
  t.Field("reCenterCanvas", &EnemyBehaviour::reCenterCanvas);
  t.Field("easyModeHelp", &EnemyBehaviour::easyModeHelp);
  t.Field("enemySoundEffectController", &EnemyBehaviour::enemySoundEffectController);
  t.Operation("StartChasing", &EnemyBehaviour::StartChasing);
  t.Operation("DealDamage", &EnemyBehaviour::DealDamage);
  t.Operation("InstantiateBullet", &EnemyBehaviour::InstantiateBullet);
  t.Operation("PlayShootSound", &EnemyBehaviour::PlayShootSound);
  t.Operation("ShowScore", &EnemyBehaviour::ShowScore);
  t.Operation("KillEnemy", &EnemyBehaviour::KillEnemy);
  t.Operation("ReceiveDamage", &EnemyBehaviour::ReceiveDamage);
  t.Operation("ResumeChasing", &EnemyBehaviour::ResumeChasing);
}

// ---------------------------------------------------------------- first frame, every frame

void EnemyBehaviour::Start() {
  Engine& e = gameObject->engine();
  gameController = e.FindObjectOfType<GameController>();
  agent_ = GetComponent<NavMeshAgent>();
  timeToShoot = e.random.Range(minTimeToShoot, maxTimeToShoot);
  SetDifficulty();
}

void EnemyBehaviour::Update() {
  // Out of sight an enemy holds still, unless the fight needs it to act unseen.
  if (enemyActivator && !enemyActivator->isVisible && !enemyActivator->isMutantBoss && !isHorde) return;
  if (isInJail && health >= 1) {
    if (anim) anim->SetBool("isInJail", true);
    return;
  }
  if (gameController && gameController->movementState == GameController::MOVEMENT_STATE::ended) {
    // The run is over or waits for a revive. Left on its last orders the agent would walk on
    // into the player's body, where no shot can reach it once the run goes on.
    StopNavigation();
    return;
  }

  state = GetEnemyState();
  switch (state) {
    case ENEMY_STATE::idle:
      StopNavigation();
      if (lastLevelEnemy && anim) anim->SetFloat(kWalk, kLastLevelIdleWalk);
      break;
    case ENEMY_STATE::chasing:
      ResumeNavigation();
      Chase();
      if (typeOfEnemy == TYPE_OF_ENEMY::robot && !alreadyShooted) CountForShooting();
      break;
    case ENEMY_STATE::attacking:
      StopNavigation();
      Attack();
      break;
    case ENEMY_STATE::shooting:
      StopNavigation();
      RotateTowardsPlayer();
      break;
    case ENEMY_STATE::dead:
      StopNavigation();
      KillEnemy();
      break;
  }
}

// ---------------------------------------------------------------- public operations

void EnemyBehaviour::StartChasing() {
  // Shot dead before its group woke (a player may shoot ahead on the way in): nothing to wake.
  if (health < 1) return;
  PlaySound(SOUND_CLIP::pose);
  state = ENEMY_STATE::chasing;
  if (typeOfEnemy == TYPE_OF_ENEMY::mutant && reCenterCanvas) reCenterCanvas->SetActive(true);
}

void EnemyBehaviour::DealDamage() {
  // The strike lands whatever the enemy is doing by now; only the player's state matters.
  GameObject* player = Player();
  auto* playerHealth = player ? player->GetComponent<HealthController>() : nullptr;
  if (!playerHealth || playerHealth->isInvulnerable) return;
  playerHealth->ReceiveDamage(1);
  DamageDirectionMarker::Report(gameObject->engine(), transform().position());
  RemoveScore();
  ShowScore(false);
}

void EnemyBehaviour::InstantiateBullet() {
  if (!bulletTemplate || !bulletPosition) return;
  if (Camera* cam = Camera::main()) bulletPosition->LookAt(cam->transform().position());
  GameObject* bullet = Instantiate(bulletTemplate, bulletPosition->position(), bulletPosition->rotation());
  if (!bullet) return;
  bullet_ = bullet;
  if (auto* b = bullet->GetComponent<BulletBehaviour>()) {
    b->robotParent = gameObject;
    GameObject* player = Player();
    b->target = player ? &player->transform : nullptr;
    b->speed = bulletSpeed;
  }
}

void EnemyBehaviour::PlayShootSound() { PlaySound(SOUND_CLIP::shoot); }

void EnemyBehaviour::ShowScore(bool addingPoints) {
  if (scoreText) {
    scoreText->text = addingPoints ? "+" + std::to_string(pointsGiven) : "-" + std::to_string(pointsToRemove);
    scoreText->color = addingPoints ? blueScoreColor : redScoreColor;
  }
  if (scoreCanvasAnimator) {
    // The canvas shows a kill's points once the body is down and a strike's loss at once.
    scoreCanvasAnimator->SetBool("addingPoints", addingPoints);
    scoreCanvasAnimator->SetTrigger("showScore");
  }
}

void EnemyBehaviour::KillEnemy() {
  if (alreadyKilled) return;
  state = ENEMY_STATE::dead;
  PlaySound(SOUND_CLIP::death);
  if (anim) anim->SetTrigger("die");
  alreadyKilled = true;
  // Later shots pass through the body to whatever stands behind it.
  for (Collider* c : gameObject->GetComponents<Collider>()) c->SetEnabled(false);
  GiveScore();
  ShowScore(true);
  StartRoutine(Disappear());
  ReportDeath();
}

// ---------------------------------------------------------------- messages

void EnemyBehaviour::ReceiveDamage(int damage) {
  if (state == ENEMY_STATE::dead) return;
  health -= damage;
  if (typeOfEnemy == TYPE_OF_ENEMY::robot) PlaySound(SOUND_CLIP::bullet_jumping);
  // A hit during a stagger neither restarts nor lengthens it.
  if (!isStaggered) StartRoutine(Stagger());
}

void EnemyBehaviour::ResumeChasing() {
  if (alreadyShooted) bulletEnded_ = true;
  state = ENEMY_STATE::chasing;
}

// ---------------------------------------------------------------- private steps

void EnemyBehaviour::SetDifficulty() {
  // The factors are read once, here; they change neither the chase speed nor later enemies'.
  if (gameController) {
    health += gameController->healthFactor;
    attackTime -= gameController->attackingTimeFactor;
    pointsGiven += gameController->pointsGivenFactor;
    pointsToRemove += gameController->pointsRemovedFactor;
  }
  if (easyModeHelp)
    if (SavedDataManager* settings = SavedDataManager::dataManagerInstance)
      if (settings->difficulty != SavedDataManager::DIFFICULTY::easy) easyModeHelp = false;
}

EnemyBehaviour::ENEMY_STATE EnemyBehaviour::GetEnemyState() {
  if (health < 1) return ENEMY_STATE::dead;
  if (state == ENEMY_STATE::shooting) return ENEMY_STATE::shooting;
  if (GameObject* player = Player()) {
    playerDistance = Vector3::Distance(transform().position(), player->transform.position());
    // Also from idle: an enemy not yet woken strikes a player who comes this close.
    if (playerDistance < attackingDistance) return ENEMY_STATE::attacking;
  }
  if (state == ENEMY_STATE::chasing || state == ENEMY_STATE::attacking) return ENEMY_STATE::chasing;
  return ENEMY_STATE::idle;
}

void EnemyBehaviour::Chase() {
  GameObject* player = Player();
  if (agent_ && player) agent_->SetDestination(player->transform.position());
}

void EnemyBehaviour::Attack() {
  if (lastLevelEnemy || easyModeHelp) return;
  Engine& e = gameObject->engine();
  // Not reset on leaving the attack, so a returning enemy strikes on the old countdown.
  attackTimer -= e.time.deltaTime;
  if (attackTimer <= 0) {
    PlaySound(SOUND_CLIP::attack);
    if (anim) {
      anim->SetTrigger("attack");
      anim->SetInteger("attackIndex", e.random.Range(0, 2));
    }
    attackTimer = attackTime;
  }
}

void EnemyBehaviour::CountForShooting() {
  Engine& e = gameObject->engine();
  // The count goes on while the player is out of range, so the shot comes on the first
  // chasing frame in range once the delay has passed.
  shootingCounter += e.time.deltaTime;
  if (shootingCounter >= timeToShoot && playerDistance < distanceToShoot) {
    StartRoutine(Shoot());
    shootingCounter = 0;
    alreadyShooted = true;  // a robot fires once in its life
    timeToShoot = e.random.Range(minTimeToShoot, maxTimeToShoot);
  }
}

Routine EnemyBehaviour::Shoot() {
  state = ENEMY_STATE::shooting;
  if (anim) anim->SetTrigger("shoot");
  co_await WaitForSeconds{kShootingPose};
  // Then it stands until its projectile ends or the player comes within reach. A horde
  // robot whose projectile already ended would stand for good: the player, shut in the
  // car, never comes within reach, and the horde would never end. It chases again.
  const bool inFlight = bullet_ && !bulletEnded_;
  state = isHorde && !inFlight ? ENEMY_STATE::chasing : ENEMY_STATE::idle;
}

Routine EnemyBehaviour::Stagger() {
  StopNavigation();
  isStaggered = true;
  PlaySound(SOUND_CLIP::damage);
  if (anim) {
    anim->SetTrigger("stagger");
    anim->SetInteger("staggerIndex", gameObject->engine().random.Range(0, 2));
  }
  co_await WaitForSeconds{staggerTime};
  isStaggered = false;
}

Routine EnemyBehaviour::Disappear() {
  const Vector3 from = transform().position();
  const Vector3 to = from + Vector3::down() * kSinkDepth;
  float t = 0;
  co_await WaitForSeconds{kSinkDelay};
  while (t < 1) {
    t += gameObject->engine().time.deltaTime * fallSpeed;
    transform().SetPosition(Vector3::Lerp(from, to, t));
    co_await NextFrame{};
  }
  gameObject->engine().Destroy(gameObject);
}

void EnemyBehaviour::ResumeNavigation() {
  if (isStaggered) return;  // a staggered enemy stands until the stagger is over
  if (agent_) {
    agent_->speed = chaseSpeed;
    agent_->isStopped = false;
  }
  if (anim) anim->SetFloat(kWalk, agent_ ? agent_->speed : chaseSpeed);
}

void EnemyBehaviour::StopNavigation() {
  if (agent_) {
    agent_->speed = 0;
    agent_->isStopped = true;
  }
  if (anim) anim->SetFloat(kWalk, 0);
}

void EnemyBehaviour::RotateTowardsPlayer() {
  GameObject* player = Player();
  if (!player) return;
  Transform& t = transform();
  Vector3 toPlayer = player->transform.position() - t.position();
  Vector3 facing = Vector3::RotateTowards(t.forward(), toPlayer,
                                          rotationSpeed * gameObject->engine().time.deltaTime, 0);
  t.SetRotation(Quaternion::LookRotation(facing, Vector3::up()));
}

void EnemyBehaviour::GiveScore() {
  if (auto* score = gameObject->engine().FindObjectOfType<ScoreController>()) score->AddScore(pointsGiven);
}

void EnemyBehaviour::RemoveScore() {
  if (auto* score = gameObject->engine().FindObjectOfType<ScoreController>()) score->RemoveScore(pointsToRemove);
}

void EnemyBehaviour::ReportDeath() {
  if (typeOfEnemy == TYPE_OF_ENEMY::mutant) {
    // The mutant is fought while the ride loops; its death ends the loop.
    if (gameController) gameController->gameObject->SendMessage("EndLoop");
    if (reCenterCanvas) reCenterCanvas->SetActive(false);
    return;
  }
  if (lastLevelEnemy) return;
  Engine& e = gameObject->engine();
  // A capsule's minion counts for the final boss, even when a horde made it.
  if (isSecondBossMinion) {
    if (auto* boss = e.FindObjectOfType<FinalBossController>()) boss->CheckForEnemiesDefeated();
    return;
  }
  if (isHorde) {
    if (auto* horde = e.FindObjectOfType<HordeLockPoint>()) horde->gameObject->SendMessage("RemoveEnemy");
    return;
  }
  if (Transform* waypoint = transform().parent()) waypoint->gameObject->SendMessage("CheckForWaypointCompletion");
}

void EnemyBehaviour::PlaySound(SOUND_CLIP clip) {
  if (enemySoundEffectController) enemySoundEffectController->PlaySound(clip);
}

GameObject* EnemyBehaviour::Player() const { return gameController ? gameController->player.get() : nullptr; }

}  // namespace velmora
