/*
 * Draws how much of a boss fight is left as an easing bar. Each frame Update asks FightRunning
 * whether the bar belongs on screen, reads FightLeft as the new target and moves the fill and
 * trail fractions toward it; Apply then writes them to the images. Start has to run first, since
 * it finds the ride and saves the fill's own colour before a flash can tint it.
 */
#include "bosses/BossHealthBar.h"

#include <algorithm>
#include <cmath>

#include "bosses/BossController.h"
#include "bosses/BossHealthController.h"
#include "bosses/FinalBossController.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/GameController.h"

namespace velmora {

namespace {
constexpr int kFinalBossPhases = 4;  // the fourth stagger kills (FinalBossController::UpdateTarget)
}  // namespace

void BossHealthBar::Describe(TypeBuilder<BossHealthBar>& t) {
  t.Field("health", &BossHealthBar::health);
  t.Field("panel", &BossHealthBar::panel);
  t.Field("fill", &BossHealthBar::fill);
  t.Field("trail", &BossHealthBar::trail);
  t.Field("fillImage", &BossHealthBar::fillImage);
  t.Field("flashColour", &BossHealthBar::flashColour);
  t.Field("easeRate", &BossHealthBar::easeRate);
  t.Field("trailRate", &BossHealthBar::trailRate);
  t.Field("flashSeconds", &BossHealthBar::flashSeconds);
}

const FinalBossController* BossHealthBar::FinalBossOf(const BossHealthController& pool) {
  // The pool knows this boss just as a HitCountedBoss, so the concrete component is looked up on
  // its object; another kind of counted boss gives null.
  HitCountedBoss* counted = pool.finalBossController.get();
  return counted ? counted->gameObject->GetComponent<FinalBossController>() : nullptr;
}

float BossHealthBar::FightLeft(const BossHealthController& pool) {
  float left = pool.MAX_HEALTH > 0 ? Mathf::Clamp01(static_cast<float>(pool.health) / pool.MAX_HEALTH) : 0;
  if (pool.bossController) return left;
  const FinalBossController* boss = FinalBossOf(pool);
  if (!boss) return left;
  // targetIndex goes back to 0 for the last phase, so the flag has to stand for three phases done.
  // With no hits yet in the phase, targetIndex 2 caps the bar at 1 - 2/4 = 0.5, and the flag caps
  // it at 0.25.
  const float phasesDone = boss->killInNextStagger ? kFinalBossPhases - 1 : static_cast<float>(boss->targetIndex);
  const float thisPhase = boss->damageNeededToStagger > 0
                              ? Mathf::Clamp01(boss->currentStaggerDamage / boss->damageNeededToStagger)
                              : 0;
  return std::min(left, Mathf::Clamp01(1 - (phasesDone + thisPhase) / kFinalBossPhases));
}

bool BossHealthBar::FightRunning(const BossHealthController& pool) {
  if (!pool.gameObject->activeInHierarchy()) return false;
  if (BossController* boss = pool.bossController.get())
    return boss->state != BossController::BOSS_STATE::none && boss->state != BossController::BOSS_STATE::dead;
  const FinalBossController* boss = FinalBossOf(pool);
  // StartAttack sets fightStarted at once, while state turns to moving only after the opening
  // flinch.
  return boss && boss->fightStarted && boss->state != FinalBossController::BOSS_STATE::dead;
}

void BossHealthBar::Start() {
  gameController = gameObject->engine().FindObjectOfType<GameController>();
  if (fillImage) fillColour = fillImage->color;
  if (panel) panel->SetActive(false);
}

void BossHealthBar::Update() {
  const BossHealthController* pool = health.get();
  const bool ended = gameController && gameController->movementState == GameController::MOVEMENT_STATE::ended;
  const bool running = pool && FightRunning(*pool) && !ended;
  if (running != inFight) {
    inFight = running;
    if (panel) panel->SetActive(running);
    if (running && pool) {
      // Shown at the value of the moment, not drained from some earlier one.
      target = shown = trailShown = FightLeft(*pool);
      flashLeft = 0;
    }
  }
  if (!inFight) return;

  const float dt = gameObject->engine().time.unscaledDeltaTime;
  const float now = FightLeft(*pool);
  // Compared with the last frame's target, so only a drop flashes; a rise eases up without one.
  if (now < target) flashLeft = flashSeconds;
  target = now;
  // Frame-rate independent easing: the same share of the gap closes per second at any rate.
  shown = target + (shown - target) * std::exp(-easeRate * dt);
  // The maximum keeps the trail from being overtaken by a rising fill.
  trailShown = std::max(shown, target + (trailShown - target) * std::exp(-trailRate * dt));
  flashLeft = std::max(0.0f, flashLeft - dt);
  Apply();
}

void BossHealthBar::Apply() {
  if (fill) fill->anchorMax.x = shown;
  if (trail) trail->anchorMax.x = trailShown;
  if (fillImage) {
    // A zero flashSeconds means no tint and avoids the division.
    const float k = flashSeconds > 0 ? flashLeft / flashSeconds : 0;
    fillImage->color = {Mathf::LerpUnclamped(fillColour.r, flashColour.r, k),
                        Mathf::LerpUnclamped(fillColour.g, flashColour.g, k),
                        Mathf::LerpUnclamped(fillColour.b, flashColour.b, k), fillColour.a};
  }
}

}  // namespace velmora
