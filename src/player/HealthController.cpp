#include "player/HealthController.h"

#include <string>

#include "engine/content/FieldTraits.h"
#include "engine/fx/CameraShaker.h"
#include "engine/fx/Vibration.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/GameController.h"

namespace velmora {

namespace {
// The hit's camera shake.
constexpr float kShakeMagnitude = 4;
constexpr float kShakeRoughness = 4;
constexpr float kShakeFadeIn = 0.1f;   // seconds
constexpr float kShakeFadeOut = 1;     // seconds
// The flash: full for a moment, then a quick fade in alpha steps.
constexpr float kFlashHold = 0.1f;     // seconds
constexpr float kFadeStartAlpha = 0.5f;
constexpr float kFadeStep = 0.05f;
constexpr float kFadeStepWait = 0.01f;  // seconds; at least one frame each
}  // namespace

void HealthController::Describe(TypeBuilder<HealthController>& t) {
  t.Field("healthText", &HealthController::healthText);
  t.Field("healthBarObject", &HealthController::healthBarObject);
  t.Field("damageImage", &HealthController::damageImage);
  t.Operation("ReceiveDamage", &HealthController::ReceiveDamage);
  t.Operation("InitializeHealth", &HealthController::InitializeHealth);
}

void HealthController::Start() { InitializeHealth(); }

void HealthController::OnDisable() {
  isInvulnerable = false;
  if (damageImage && damageImage->enabled()) damageImage->SetEnabled(false);
}

void HealthController::InitializeHealth() {
  totalHealth = MAX_HEALTH;
  GetHealthBars();
  UpdateHealthDisplay();
}

void HealthController::ReceiveDamage(int damage) {
  if (isInvulnerable) return;
  totalHealth -= damage;
  if (isDead) return;

  if (CameraShaker* shaker = CameraShaker::Instance())
    shaker->ShakeOnce(kShakeMagnitude, kShakeRoughness, kShakeFadeIn, kShakeFadeOut);
  Vibration::Vibrate();

  // A new hit restarts the flash from the top.
  StopRoutine(showDamageImage_);
  if (damageImage && damageImage->enabled()) damageImage->SetEnabled(false);
  showDamageImage_ = StartRoutine(ShowDamageImage());

  UpdateHealthDisplay();

  for (const Ref<GameObject>& bar : healthBars) {
    if (!bar || !bar->activeSelf()) continue;
    bar->SetActive(false);
    if (totalHealth <= 0) {
      isDead = true;
      if (auto* gc = gameObject->engine().FindObjectOfType<GameController>()) gc->LoseGame();
    }
    break;  // one bar per hit
  }
}

Routine HealthController::BecomeInvulnerable() {
  Engine& e = gameObject->engine();
  e.log.Info("Becoming invulnerable...");
  isInvulnerable = true;
  co_await WaitForSeconds{invulnerabilityTime};
  e.log.Info("Ended invulnerability...");
  isInvulnerable = false;
}

void HealthController::GetHealthBars() {
  healthBars.clear();
  if (!healthBarObject) return;
  for (Transform* child : healthBarObject->children()) {
    if (!child->gameObject->activeSelf()) child->gameObject->SetActive(true);
    healthBars.emplace_back(child->gameObject);
  }
}

void HealthController::UpdateHealthDisplay() {
  if (healthText) healthText->text = std::to_string(totalHealth * 100);
}

Routine HealthController::ShowDamageImage() {
  StopRoutine(fadeOut_);
  // Shown with whatever colour the last fade left, so from the second hit on the visible
  // flash is the fade itself.
  if (damageImage) damageImage->SetEnabled(true);
  co_await WaitForSeconds{kFlashHold};
  fadeOut_ = StartRoutine(FadeOut());
}

Routine HealthController::FadeOut() {
  // In single precision these are 11 steps, 0.5 down to about 0.
  float a = kFadeStartAlpha;
  while (a >= -kFadeStep) {
    if (damageImage) damageImage->color.a = a;
    co_await WaitForSeconds{kFadeStepWait};
    a -= kFadeStep;
  }
  if (damageImage) damageImage->SetEnabled(false);
}

}  // namespace velmora
