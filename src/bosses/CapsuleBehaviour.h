#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/content/FieldTraits.h"
#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"

namespace velmora {

class AudioSource;
class Rigidbody;

// A capsule the final boss drops on its arena: it falls onto the floor (the world plane at
// height 0), lands with a crash and a camera shake, blows its door off two seconds later to
// release one enemy that gives chase at once, then sinks into the floor and is removed.
class CapsuleBehaviour : public Component {
 public:
  static constexpr const char* kTypeName = "CapsuleBehaviour";
  enum class ENEMY_IN_CAPSULE : int32_t { zombie = 0, robot = 1, mutant = 2 };

  ENEMY_IN_CAPSULE enemyInCapsule = ENEMY_IN_CAPSULE::zombie;  // set by the boss right after creation
  std::vector<PrefabRef> enemies;   // the zombie, robot and mutant templates, in that order
  Ref<Transform> enemyPosition;     // where the enemy is made, a point inside the capsule
  bool alreadySpawned = false;      // the release has begun
  bool canDisappear = false;        // the capsule has begun to sink
  Ref<AudioSource> audioSource;     // this object's; its clip is the crash; taken on the first frame
  bool alreadyPlayedSound = false;  // the landing crash has played
  float fallSpeed = 30;             // world units per second; it sinks at a fifth of it
  Ref<Rigidbody> doorRb;            // the door, kinematic until it is blown off
  float thrust = 2;                 // size of the impulse that blows the door off

  void Start() override;
  void Update() override;

  static void Describe(TypeBuilder<CapsuleBehaviour>& t);

 private:
  void Fall();
  void Disappear();
  Routine Spawn();
  Routine StartDisappearance();
  void SpawnEnemy();
  void PlayCrashSound();
};

}  // namespace velmora

template <>
struct velmora::EnumNames<velmora::CapsuleBehaviour::ENEMY_IN_CAPSULE> {
  static constexpr std::array<const char*, 3> names{"zombie", "robot", "mutant"};
};
