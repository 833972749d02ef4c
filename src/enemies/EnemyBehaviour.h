#pragma once
#include <array>
#include <cstdint>

#include "enemies/EnemySoundEffectController.h"
#include "engine/content/FieldTraits.h"
#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "level/WaypointEnemy.h"

namespace velmora {

class Animator;
class EnemyActivator;
class GameController;
class NavMeshAgent;
class Text;

// Drives one enemy: a small state machine, evaluated every frame, that stands, chases the
// player over the navmesh, strikes in melee, fires the robot's one projectile, staggers when
// hit, or dies. A dead enemy scores, shows its floating score text, reports its death to
// whoever waits for it and sinks into the ground before it is removed.
class EnemyBehaviour : public Component, public WaypointEnemy {
 public:
  static constexpr const char* kTypeName = "EnemyBehaviour";
  enum class TYPE_OF_ENEMY : int32_t { zombie = 0, robot = 1, mutant = 2 };
  enum class ENEMY_STATE : int32_t { idle = 0, chasing = 1, attacking = 2, shooting = 3, dead = 4 };
  using SOUND_CLIP = EnemySoundEffectController::SOUND_CLIP;

  TYPE_OF_ENEMY typeOfEnemy = TYPE_OF_ENEMY::zombie;
  ENEMY_STATE state = ENEMY_STATE::idle;  // a creator may set it before the first frame
  Ref<GameController> gameController;     // the level's; found on the first frame
  Ref<Animator> anim;                     // the model's animation
  float attackingDistance = 2;            // world units; closer than this, the enemy strikes
  float chaseSpeed = 2.5f;                // world units per second while chasing
  float attackTime = 2.5f;                // seconds between strikes (less on harder difficulties)
  float attackTimer = 0;                  // seconds to the next strike
  int32_t health = 5;                     // hit points (more on harder difficulties)
  float staggerTime = 1.5f;               // seconds a hit holds the enemy still
  int32_t pointsGiven = 0;                // points for the kill
  int32_t pointsToRemove = 0;             // points lost when its strike lands
  Ref<Animator> scoreCanvasAnimator;      // pops up the floating score text ("showScore")
  Ref<Text> scoreText;                    // the floating score text
  Color blueScoreColor{0.25f, 0.6f, 1, 1};  // of a "+" text
  Color redScoreColor{1, 0.25f, 0.2f, 1};   // of a "-" text
  bool isInJail = false;                  // locked behind bars: never acts while alive
  float minTimeToShoot = 2;               // seconds; the robot's shooting delay is drawn
  float maxTimeToShoot = 4;               //   between these two
  float bulletSpeed = 5;                  // world units per second of the robot's projectile
  float timeToShoot = 0;                  // seconds, the drawn shooting delay
  float shootingCounter = 0;              // seconds of chasing counted toward the shot
  PrefabRef bulletTemplate;               // the robot's projectile
  Ref<Transform> bulletPosition;          // the muzzle, where the projectile is made
  bool alreadyShooted = false;            // the robot has fired its one projectile
  float distanceToShoot = 10;             // world units; the robot fires only at a nearer player
  float playerDistance = 0;               // world units to the player, as last evaluated
  bool isHorde = false;                   // made by a horde point
  bool lastLevelEnemy = false;            // never strikes, reports no death, idles with "walk" 0.1
  bool isSecondBossMinion = false;        // released from a final-boss capsule
  Ref<EnemyActivator> enemyActivator;     // whether a camera sees the model
  Ref<GameObject> reCenterCanvas;         // a mutant's re-centering control, shown while it lives
  float fallSpeed = 0.5f;                 // per second: the dead body sinks over 1 / fallSpeed s
  bool easyModeHelp = false;              // on easy, this enemy never strikes
  Ref<EnemySoundEffectController> enemySoundEffectController;
  bool isStaggered = false;               // a stagger is running
  bool alreadyKilled = false;             // the death sequence has run
  float rotationSpeed = 2;                // radians per second, turning to the player when firing

  void Start() override;
  void Update() override;

  // Wakes the enemy.
  void StartChasing() override;
  // The hit moment of a strike (an animation event): lands on the player unless invulnerable.
  void DealDamage();
  // The firing moment of the robot's shot (an animation event): makes the projectile.
  void InstantiateBullet();
  void PlayShootSound();
  void ShowScore(bool addingPoints);
  // The death sequence; runs once however many frames the enemy stays dead.
  void KillEnemy();

  // What the waypoint reads to find its nearest living enemy.
  float PlayerDistance() const override { return playerDistance; }
  int32_t Health() const override { return health; }

  static void Describe(TypeBuilder<EnemyBehaviour>& t);

 private:
  void ReceiveDamage(int damage);
  void ResumeChasing();

  void SetDifficulty();
  ENEMY_STATE GetEnemyState();
  void Chase();
  void Attack();
  void CountForShooting();
  Routine Shoot();
  Routine Stagger();
  Routine Disappear();
  void ResumeNavigation();
  void StopNavigation();
  void RotateTowardsPlayer();
  void GiveScore();
  void RemoveScore();
  void ReportDeath();
  void PlaySound(SOUND_CLIP clip);
  GameObject* Player() const;

  Ref<NavMeshAgent> agent_;  // on this object; found on the first frame
  Ref<GameObject> bullet_;   // the robot's projectile, while it exists
  bool bulletEnded_ = false;  // its projectile has hit or been shot down
};

}  // namespace velmora

template <>
struct velmora::EnumNames<velmora::EnemyBehaviour::TYPE_OF_ENEMY> {
  static constexpr std::array<const char*, 3> names{"zombie", "robot", "mutant"};
};
template <>
struct velmora::EnumNames<velmora::EnemyBehaviour::ENEMY_STATE> {
  static constexpr std::array<const char*, 5> names{"idle", "chasing", "attacking", "shooting", "dead"};
};
