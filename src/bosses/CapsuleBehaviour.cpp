#include "bosses/CapsuleBehaviour.h"

#include "enemies/EnemyBehaviour.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/CameraShaker.h"
#include "frontend/DangerCaptions.h"
#include "engine/physics/Rigidbody.h"
#include "save/SavedDataManager.h"

namespace velmora {

namespace {
constexpr float kReleaseDelay = 2;         // seconds from landing to the door blowing off
constexpr float kSinkDelay = 4.5f;         // seconds from the release to the sinking
constexpr float kSinkDepth = -7;           // height at which the sunk capsule is removed
constexpr float kSinkSpeedFactor = 0.2f;   // of fallSpeed
}  // namespace

void CapsuleBehaviour::Describe(TypeBuilder<CapsuleBehaviour>& t) {
  t.Field("enemyInCapsule", &CapsuleBehaviour::enemyInCapsule);
  t.Field("enemies", &CapsuleBehaviour::enemies);
  t.Field("enemyPosition", &CapsuleBehaviour::enemyPosition);
  t.Field("fallSpeed", &CapsuleBehaviour::fallSpeed);
  t.Field("doorRb", &CapsuleBehaviour::doorRb);
  t.Field("thrust", &CapsuleBehaviour::thrust);
}

void CapsuleBehaviour::Start() { audioSource = GetComponent<AudioSource>(); }

void CapsuleBehaviour::Update() {
  Transform& t = transform();
  if (t.position().y > 0) {
    Fall();
    return;
  }
  if (canDisappear) {
    Disappear();
    return;
  }
  // Landed: the last falling frame's overshoot is undone.
  Vector3 at = t.position();
  t.SetPosition({at.x, 0, at.z});
  if (!alreadyPlayedSound) {
    PlayCrashSound();
    alreadyPlayedSound = true;
  }
  if (!alreadySpawned) {
    alreadySpawned = true;
    StartRoutine(Spawn());
  }
}

void CapsuleBehaviour::Fall() {
  transform().Translate(Vector3::down() * (fallSpeed * gameObject->engine().time.deltaTime));
}

void CapsuleBehaviour::Disappear() {
  Transform& t = transform();
  if (t.position().y > kSinkDepth)
    t.Translate(Vector3::down() * (kSinkSpeedFactor * fallSpeed * gameObject->engine().time.deltaTime));
  else
    gameObject->engine().Destroy(gameObject);
}

Routine CapsuleBehaviour::Spawn() {
  if (CameraShaker* shaker = CameraShaker::Instance()) shaker->ShakeOnce(3, 5, 0.1f, 1);
  co_await WaitForSeconds{kReleaseDelay};
  SpawnEnemy();
  if (doorRb) {
    doorRb->isKinematic = false;
    // Along the world's -z whatever the capsule's turn: the arena is laid out for it.
    doorRb->AddForce({0, 0, -thrust}, ForceMode::Impulse);
  }
  PlayCrashSound();
  StartRoutine(StartDisappearance());
}

Routine CapsuleBehaviour::StartDisappearance() {
  co_await WaitForSeconds{kSinkDelay};
  canDisappear = true;
}

void CapsuleBehaviour::SpawnEnemy() {
  size_t index = static_cast<size_t>(enemyInCapsule);
  if (index >= enemies.size() || !enemyPosition) {
    gameObject->engine().log.Error("CapsuleBehaviour: no template or position for the capsule's enemy");
    return;
  }
  // At the scene's top level, so the enemy stays when the capsule sinks.
  GameObject* enemy = Instantiate(enemies[index], enemyPosition->position(), enemyPosition->rotation());
  auto* behaviour = enemy ? enemy->GetComponent<EnemyBehaviour>() : nullptr;
  if (!behaviour) return;
  behaviour->StartChasing();
  behaviour->isSecondBossMinion = true;
}

void CapsuleBehaviour::PlayCrashSound() {
  DangerCaptions::Raise(gameObject->engine(), DangerCaptions::WARNING::capsule_landing, transform().position());
  SavedDataManager* settings = SavedDataManager::dataManagerInstance;
  if (settings && settings->sfxOn && audioSource) audioSource->Play();
}

}  // namespace velmora
