#include "level/WinStars.h"

#include "engine/content/FieldTraits.h"
#include "engine/ui/Image.h"
#include "level/GameController.h"
#include "player/HealthController.h"

namespace velmora {

void WinStars::Describe(TypeBuilder<WinStars>& t) {
  t.Field("stars", &WinStars::stars);
  t.Field("earnedColor", &WinStars::earnedColor);
  t.Field("missedColor", &WinStars::missedColor);
}

int WinStars::Earned(int healthLeft, bool usedSecondChance) {
  // A revive means the level was lost once: one star, whatever the health after it.
  if (usedSecondChance || healthLeft <= 1) return 1;
  if (healthLeft >= HealthController::MAX_HEALTH - 1) return MAX_STARS;
  return 2;
}

void WinStars::OnEnable() {
  const Engine& engine = gameObject->engine();
  const auto* game = engine.FindObjectOfType<GameController>();
  const auto* health = engine.FindObjectOfType<HealthController>();
  // A panel shown outside a level (a preview, a test scene without a player) keeps all stars.
  earned = health ? Earned(health->totalHealth, game && game->hasUsedSecondChance) : MAX_STARS;
  for (size_t i = 0; i < stars.size(); ++i) {
    if (stars[i]) stars[i]->color = static_cast<int>(i) < earned ? earnedColor : missedColor;
  }
}

}  // namespace velmora
