/*
 * Drives an enemy wave as a chain of timed steps, each starting the next: trigger entry,
 * StartDelayHorde, the BeginHordeMode routine, then spawning from Update. Two counters carry the
 * wave: CreateEnemy moves an enemy from totalEnemiesToSpawn to currentEnemies, and RemoveEnemy
 * takes it off again when it dies. The wave is over when both are zero, and state keeps Update
 * idle before and after it.
 */
#include "bosses/HordeLockPoint.h"

#include "enemies/EnemyBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/CameraShaker.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"
#include "save/SavedDataManager.h"

namespace velmora {

namespace {
constexpr float kDoorsOpenAfterCrash = 2;   // seconds from the crash to the doors opening
constexpr float kEndLevelDelay = 2;         // seconds from the doors closing to the win
constexpr float kHordeChaseSpeed = 2;       // world units per second
constexpr float kHordeAttackingDistance = 3;  // world units

void Shake(float magnitude, float roughness, float fadeIn, float fadeOut) {
  if (CameraShaker* shaker = CameraShaker::Instance()) shaker->ShakeOnce(magnitude, roughness, fadeIn, fadeOut);
}
}  // namespace

void HordeLockPoint::Describe(TypeBuilder<HordeLockPoint>& t) {
  t.Field("state", &HordeLockPoint::state);
  t.Field("hasElevatorShake", &HordeLockPoint::hasElevatorShake);
  t.Field("elevatorStartDelay", &HordeLockPoint::elevatorStartDelay);
  t.Field("timeInElevator", &HordeLockPoint::timeInElevator);
  t.Field("elevatorAnim", &HordeLockPoint::elevatorAnim);
  t.Field("timeForSpawn", &HordeLockPoint::timeForSpawn);
  t.Field("enemyTemplates", &HordeLockPoint::enemyTemplates);
  t.Field("spawnPointsParent", &HordeLockPoint::spawnPointsParent);
  t.Field("totalEnemiesToSpawn", &HordeLockPoint::totalEnemiesToSpawn);
  t.Field("maxEnemies", &HordeLockPoint::maxEnemies);
  t.Field("doorOpeningClip", &HordeLockPoint::doorOpeningClip);
  t.Field("crashClip", &HordeLockPoint::crashClip);
  t.Field("isEndOfLevel", &HordeLockPoint::isEndOfLevel);
  t.Field("aimButton", &HordeLockPoint::aimButton);
  // These are reached by name: a dying horde enemy sends RemoveEnemy, and Invoke asks for the
  // other two, so a renamed method needs its string changed as well.
  t.Operation("RemoveEnemy", &HordeLockPoint::RemoveEnemy);
  t.Operation("StartDelayHorde", &HordeLockPoint::StartDelayHorde);
  t.Operation("EndLevel", &HordeLockPoint::EndLevel);
}

// ---------------------------------------------------------------- first frame, every frame

void HordeLockPoint::Start() {
  audioSource = GetComponent<AudioSource>();
  GetSpawnPoints();
}

void HordeLockPoint::Update() {
  if (state != HORDE_STATE::spawning) return;
  Spawn();
  // Tested after Spawn, so an enemy made in this frame is already counted. If the last one could
  // not be made and no other lives, the horde ends in this same frame.
  if (totalEnemiesToSpawn == 0 && currentEnemies == 0) {
    // Set before EndHorde so that the next Update returns early and the ending is not repeated.
    state = HORDE_STATE::finished;
    EndHorde();
  }
}

void HordeLockPoint::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  // No once-only guard: the ride brings the player in once.
  Invoke("StartDelayHorde", elevatorStartDelay);
  PlayOpenDoorSound();
  if (aimButton) aimButton->SetActive(false);
}

// Must come once for each enemy that CreateEnemy counted: a surplus call would take the count
// below zero, and the test for zero in Update would miss the end.
void HordeLockPoint::RemoveEnemy() { --currentEnemies; }

// ---------------------------------------------------------------- the sequence

void HordeLockPoint::GetSpawnPoints() {
  if (!spawnPointsParent) return;
  for (int i = 0; i < spawnPointsParent->childCount(); ++i) spawnPointsList.push_back(spawnPointsParent->GetChild(i));
}

void HordeLockPoint::StartDelayHorde() {
  if (hasElevatorShake) Shake(1, 1, 0.1f, 7);
  StartRoutine(BeginHordeMode());
}

Routine HordeLockPoint::BeginHordeMode() {
  // With timeInElevator at 5, the crash comes 5 seconds after the start and the doors open at 7.
  co_await WaitForSeconds{timeInElevator};
  Shake(1.5f, 1.5f, 0.1f, 3);
  PlayCrashSound();
  co_await WaitForSeconds{kDoorsOpenAfterCrash};
  if (elevatorAnim) elevatorAnim->SetBool("isOpen", true);
  PlayOpenDoorSound();
  state = HORDE_STATE::spawning;
}

void HordeLockPoint::Spawn() {
  // At the cap the count-down waits, so a freed place is filled timeForSpawn after the death.
  if (currentEnemies >= maxEnemies || totalEnemiesToSpawn == 0) return;
  spawnCounter -= gameObject->engine().time.deltaTime;
  // The counter begins at 0, so the first enemy comes in the first spawning frame. With the
  // defaults, enemies appear at about 0, 2, 4 and 6 seconds; the cap of 4 then holds the counter
  // at its full 2 seconds.
  if (spawnCounter <= 0) {
    CreateEnemy();
    spawnCounter = timeForSpawn;
  }
}

void HordeLockPoint::CreateEnemy() {
  Random& random = gameObject->engine().random;
  // Both indices are drawn anew each time: templates and points may repeat.
  int templateIndex = random.Range(0, static_cast<int>(enemyTemplates.size()));
  int pointIndex = random.Range(0, static_cast<int>(spawnPointsList.size()));
  GameObject* enemy = nullptr;
  // With an empty list an index of 0 is not below the size, so enemy stays null and the failure
  // branch below handles it.
  if (templateIndex < static_cast<int>(enemyTemplates.size()) && pointIndex < static_cast<int>(spawnPointsList.size()))
    if (Transform* point = spawnPointsList[pointIndex].get())
      enemy = Instantiate(enemyTemplates[templateIndex], point->position(), point->rotation());
  --totalEnemiesToSpawn;
  // An enemy that could not be made is only taken off the quota, so the horde still ends.
  auto* behaviour = enemy ? enemy->GetComponent<EnemyBehaviour>() : nullptr;
  if (!behaviour) {
    gameObject->engine().log.Error("HordeLockPoint: a horde enemy could not be created");
    // An object without the behaviour could not report its death, so it is removed rather than
    // counted.
    if (enemy) gameObject->engine().Destroy(enemy);
    return;
  }
  // Lets the enemy act while unseen and makes it report its death to the horde instead of to its
  // parent waypoint.
  behaviour->isHorde = true;
  behaviour->state = EnemyBehaviour::ENEMY_STATE::chasing;  // chases without being woken
  behaviour->chaseSpeed = kHordeChaseSpeed;
  behaviour->attackingDistance = kHordeAttackingDistance;
  // Reached only for a working enemy, so each place counted here can be freed by a death.
  ++currentEnemies;
}

void HordeLockPoint::EndHorde() {
  if (elevatorAnim) elevatorAnim->SetBool("isOpen", false);
  if (isEndOfLevel) Invoke("EndLevel", kEndLevelDelay);
}

void HordeLockPoint::EndLevel() {
  if (auto* game = gameObject->engine().FindObjectOfType<GameController>()) game->gameObject->SendMessage("WinGame");
}

void HordeLockPoint::PlayOpenDoorSound() { PlayClip(doorOpeningClip); }
void HordeLockPoint::PlayCrashSound() { PlayClip(crashClip); }

void HordeLockPoint::PlayClip(const AudioClip* clip) {
  SavedDataManager* settings = SavedDataManager::dataManagerInstance;
  if (!settings || !settings->sfxOn || !audioSource) return;
  // A new sound cuts the one playing.
  audioSource->clip = clip;
  audioSource->Play();
}

}  // namespace velmora
