#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/content/FieldTraits.h"
#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"

namespace velmora {

class Animator;
class AudioClip;
class AudioSource;

// The elevator set piece: the player's entry into its volume shuts the player in, and after
// a door sound, a delayed start and a crash the doors open on a horde. Enemies are made a few
// at a time at random spawn points until the quota is made and killed; the doors then close
// and, at the end of a level, the level is won. A scene holds at most one: dying horde
// enemies find it by type.
class HordeLockPoint : public Component {
 public:
  static constexpr const char* kTypeName = "HordeLockPoint";
  enum class HORDE_STATE : int32_t { idle = 0, spawning = 1, finished = 2 };

  HORDE_STATE state = HORDE_STATE::idle;
  bool hasElevatorShake = false;            // the delayed start shakes the camera
  float elevatorStartDelay = 0;             // seconds from the player's entry to the start
  float timeInElevator = 0;                 // seconds from the start to the crash
  Ref<Animator> elevatorAnim;               // the doors; flag "isOpen"
  float timeForSpawn = 2;                   // seconds between two creations
  float spawnCounter = 0;                   // seconds to the next creation
  std::vector<PrefabRef> enemyTemplates;    // the enemies the horde is made of
  Ref<Transform> spawnPointsParent;         // its direct children are the spawn points
  std::vector<Ref<Transform>> spawnPointsList;  // filled on the first frame
  int32_t totalEnemiesToSpawn = 9;          // enemies still to create
  int32_t maxEnemies = 4;                   // most horde enemies alive at once
  int32_t currentEnemies = 0;               // created and not yet dead
  const AudioClip* doorOpeningClip = nullptr;
  const AudioClip* crashClip = nullptr;
  Ref<AudioSource> audioSource;             // this object's; taken on the first frame
  bool isEndOfLevel = false;                // the horde's end wins the level
  Ref<GameObject> aimButton;                // hidden when the player enters

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  // A horde enemy died ("RemoveEnemy").
  void RemoveEnemy();

  static void Describe(TypeBuilder<HordeLockPoint>& t);

 private:
  void GetSpawnPoints();
  void StartDelayHorde();
  Routine BeginHordeMode();
  void Spawn();
  void CreateEnemy();
  void EndHorde();
  void EndLevel();
  void PlayOpenDoorSound();
  void PlayCrashSound();
  void PlayClip(const AudioClip* clip);
};

}  // namespace velmora

template <>
struct velmora::EnumNames<velmora::HordeLockPoint::HORDE_STATE> {
  static constexpr std::array<const char*, 3> names{"idle", "spawning", "finished"};
};
