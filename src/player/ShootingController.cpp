/*
 * Runs the weapon as a small state machine over the bullet count, the earliest next shot time and
 * the reload lock-out. Shoot passes those three gates, spends a bullet, casts a ray and lets
 * HandHitTo choose the damage message by the target's component, then updates the bars and
 * buttons. Reload undoes the empty state at once and leaves a routine to release the lock-out.
 * Start has to collect the bars before either can show the count.
 */
#include "player/ShootingController.h"

#include "bosses/BossHealthController.h"
#include "bosses/CriticalPoint.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/FieldTraits.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "enemies/BulletBehaviour.h"
#include "enemies/EnemyBehaviour.h"
#include "level/GameController.h"
#include "save/SavedDataManager.h"

namespace velmora {

namespace {
constexpr float kReloadLockOut = 1.7f;  // seconds after a reload in which the weapon does not fire
}  // namespace

void ShootingController::Describe(TypeBuilder<ShootingController>& t) {
  t.Field("bulletBarObject", &ShootingController::bulletBarObject);
  t.Field("gunDamage", &ShootingController::gunDamage);
  t.Field("fireRate", &ShootingController::fireRate);
  t.Field("weaponRange", &ShootingController::weaponRange);
  t.Field("muzzle", &ShootingController::muzzle);
  t.Field("shootAudio", &ShootingController::shootAudio);
  t.Field("reloadAudio", &ShootingController::reloadAudio);
  t.Field("anim", &ShootingController::anim);
  t.Field("shootButton", &ShootingController::shootButton);
  t.Field("reloadButton", &ShootingController::reloadButton);
  t.Field("rechargeButtonAnimator", &ShootingController::rechargeButtonAnimator);
  t.Field("bloodSplatter", &ShootingController::bloodSplatter);
  t.Field("hitMarker", &ShootingController::hitMarker);
  t.Operation("Shoot", &ShootingController::Shoot);
  t.Operation("Reload", &ShootingController::Reload);
  t.Operation("RotateTowardsNearestEnemy", &ShootingController::RotateTowardsNearestEnemy);
}

void ShootingController::Start() {
  totalBullets = MAX_BULLETS;
  bulletBars.clear();
  if (bulletBarObject)
    for (Transform* bar : bulletBarObject->children()) bulletBars.emplace_back(bar->gameObject);
  // Read once: a later change of the saved setting does not reach this component through this
  // code. Without a settings object the flag keeps its default, off.
  if (SavedDataManager* settings = SavedDataManager::dataManagerInstance) soundEnabled = settings->sfxOn;
}

void ShootingController::OnDisable() { isReloading = false; }

void ShootingController::Shoot() {
  Engine& e = gameObject->engine();
  if (isReloading) return;
  // Strictly later is required: after a shot at 10.0 s with a fireRate of 0.25, a call at exactly
  // 10.25 s is still refused.
  if (e.time.time <= nextFire) return;
  if (totalBullets < 1) return;
  // Spent before the ray is cast, so a miss costs a bullet too, as does a shot with no main
  // camera.
  totalBullets -= 1;

  if (soundEnabled && shootAudio) shootAudio->Play();
  if (anim) anim->SetTrigger("shoot");
  if (muzzle) muzzle->Play();
  nextFire = static_cast<float>(e.time.time) + fireRate;

  if (Camera* cam = Camera::main()) {
    Ray ray{cam->ViewportToWorldPoint({0.5f, 0.5f, 0}), cam->transform().forward()};
    RaycastHit hit;
    // The order of the conditions matters: HandHitTo delivers the damage, so it must come before
    // the hitMarker test, or a weapon without a marker would do no harm.
    if (Physics::Raycast(ray, weaponRange, hit) && hit.gameObject && HandHitTo(*hit.gameObject, hit.point) &&
        hitMarker)
      hitMarker->SetTrigger("hit");
  }

  UpdateBulletDisplay();
  // After a shot the magazine is no longer full, so a reload makes sense again; Reload switches
  // the button off once more.
  if (reloadButton && !reloadButton->interactable) reloadButton->interactable = true;
  if (totalBullets <= 0) {
    if (shootButton) shootButton->interactable = false;
    if (rechargeButtonAnimator) rechargeButtonAnimator->SetBool("NoBullets", true);
  }
}

void ShootingController::Reload() {
  // This also stops a second reload during the lock-out: the magazine is already full then and
  // Shoot spends nothing, so the call ends here before starting another routine.
  if (totalBullets > MAX_BULLETS - 1) return;
  totalBullets = MAX_BULLETS;
  if (soundEnabled && reloadAudio) reloadAudio->Play();
  if (anim) anim->SetTrigger("reload");
  StartRoutine(StartReloading());
  // The magazine and its bars are full at once; only firing waits for the lock-out.
  for (const Ref<GameObject>& bar : bulletBars)
    if (bar) bar->SetActive(true);
  if (reloadButton) reloadButton->interactable = false;
  if (shootButton) shootButton->interactable = true;
  if (rechargeButtonAnimator) rechargeButtonAnimator->SetBool("NoBullets", false);
}

void ShootingController::RotateTowardsNearestEnemy() {
  // The turn is the game controller's routine but is started on this component, so deactivating
  // the player ends it.
  if (auto* gc = gameObject->engine().FindObjectOfType<GameController>())
    StartRoutine(gc->RotateTowardsNearestEnemy());
}

Routine ShootingController::StartReloading() {
  isReloading = true;
  co_await WaitForSeconds{kReloadLockOut};
  isReloading = false;
}

bool ShootingController::HandHitTo(GameObject& hit, Vector3 point) {
  // The first receiver type found, in this order, decides the message and whether blood is
  // spilt; the message then reaches every component of the hit object that handles it.
  // Anything else (walls, scenery) only stops the ray.
  if (hit.GetComponent<EnemyBehaviour>() || hit.GetComponent<BulletBehaviour>()) {
    hit.SendMessage("ReceiveDamage", gunDamage);
  } else if (hit.GetComponent<CriticalPoint>()) {
    // Tested before the boss's health, so an object carrying both components gets only the stagger
    // message from a shot.
    hit.SendMessage("StaggerDamage", gunDamage);
    if (bloodSplatter) Instantiate(bloodSplatter, point, Quaternion::identity());
  } else if (hit.GetComponent<BossHealthController>()) {
    hit.SendMessage("ReceiveDamage", gunDamage);
    if (bloodSplatter) Instantiate(bloodSplatter, point, Quaternion::identity());
  } else {
    // Tells Shoot to leave the hit marker alone.
    return false;
  }
  return true;
}

void ShootingController::UpdateBulletDisplay() {
  // Hides the first bar still showing, without consulting totalBullets: with ten bars, three shots
  // hide the first three and leave seven. The two stay in step because each shot calls this once
  // and Reload shows every bar again.
  for (const Ref<GameObject>& bar : bulletBars)
    if (bar && bar->activeSelf()) {
      bar->SetActive(false);
      return;
    }
}

}  // namespace velmora
