#pragma once
#include <cstdint>
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"

namespace velmora {

class Animator;
class AudioSource;
class Button;
class ParticleEffect;

// The player's weapon: a shot is a ray from the centre of the view that hands damage to what
// it hits; a ten-bullet magazine is shown as a row of bars and refilled by a reload, after
// which the weapon stays locked for a moment. Its operations are bound to on-screen buttons.
class ShootingController : public Component {
 public:
  static constexpr const char* kTypeName = "ShootingController";
  static constexpr int MAX_BULLETS = 10;  // magazine size

  int32_t totalBullets = MAX_BULLETS;     // bullets left; full on the first frame
  Ref<Transform> bulletBarObject;         // its children are the ammunition bars, one per bullet
  std::vector<Ref<GameObject>> bulletBars;  // the bars, in child order; filled on the first frame
  int32_t gunDamage = 1;                  // damage handed to what is hit
  float fireRate = 0.25f;                 // seconds, the least time between two shots
  float weaponRange = 50;                 // world units, the length of the ray
  Ref<ParticleEffect> muzzle;             // the muzzle flash
  Ref<AudioSource> shootAudio;
  Ref<AudioSource> reloadAudio;
  float nextFire = 0;                     // game time in seconds of the earliest next shot
  Ref<Animator> anim;                     // the weapon's animation: triggers "shoot", "reload"
  Ref<Button> shootButton;
  Ref<Button> reloadButton;
  Ref<Animator> rechargeButtonAnimator;   // the reload button's animation: flag "NoBullets"
  bool soundEnabled = false;              // sound effects on; read on the first frame
  bool isReloading = false;               // the lock-out after a reload is running
  PrefabRef bloodSplatter;                // made where a boss or one of its weak points is hit
  Ref<Animator> hitMarker;                // the crosshair's hit marker: trigger "hit" on every hit

  void Start() override;
  // A deactivation (a scripted sequence takes the player away) ends the lock-out's routine;
  // the lock-out ends with it, or the weapon would come back locked for good.
  void OnDisable() override;

  // One shot, unless locked out by a reload, too soon after the last one, or out of bullets.
  void Shoot();
  // Refills the magazine (not when it is already full) and locks the weapon for a moment.
  void Reload();
  // The easy-mode button: the ride turns the view toward the current stop's nearest enemy.
  void RotateTowardsNearestEnemy();

  static void Describe(TypeBuilder<ShootingController>& t);

 private:
  Routine StartReloading();
  // True when the hit object takes damage from a shot (an enemy, a projectile, a boss).
  bool HandHitTo(GameObject& hit, Vector3 point);
  void UpdateBulletDisplay();
};

}  // namespace velmora
