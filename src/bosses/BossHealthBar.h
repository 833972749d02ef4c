#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"
#include "engine/math/Color.h"

namespace velmora {

class BossHealthController;
class FinalBossController;
class GameController;
class Image;
class RectTransform;

// On the level HUD: how much of the boss fight is left, as a bar under the score line with
// the boss's name over it. It shows from the end of the entrance ("StartAttack") to the
// boss's death, never over an end panel, and only reads the boss: the fill eases down to
// each new value, a pale trail follows it more slowly and the fill flashes lighter on a hit.
class BossHealthBar : public Component {
 public:
  static constexpr const char* kTypeName = "BossHealthBar";

  Ref<BossHealthController> health;   // the boss's pool (on the boss object); empty: never shown
  Ref<GameObject> panel;              // the drawn part, switched on and off
  Ref<RectTransform> fill;            // stretched from the left to the fight left
  Ref<RectTransform> trail;           // the same, lagging behind the fill
  Ref<Image> fillImage;               // tinted by the flash
  Color fillColour{0.84f, 0.18f, 0.12f, 1};  // the fill image's own colour, taken on the first frame
  Color flashColour{1, 0.72f, 0.62f, 1};  // a lighter red: under steady fire the bar still reads as red
  float easeRate = 9;                 // per second: the fill closes this fraction of its gap
  float trailRate = 2.5f;             // per second, the same for the trail
  float flashSeconds = 0.12f;

  Ref<GameController> gameController;  // found on the first frame
  bool inFight = false;               // the bar is up
  float target = 1;                   // fraction of the fight left, read this frame
  float shown = 1;                    // the fill's fraction on screen
  float trailShown = 1;               // the trail's fraction on screen
  float flashLeft = 0;                // seconds of flash still to show

  void Start() override;
  void Update() override;

  // Fraction of the fight left, 0..1. The loop's boss dies when its pool is empty; the final
  // boss dies on its fourth stagger, well before the pool would, so its bar is the lesser of
  // the pool and the weak-point progress through the four phases.
  static float FightLeft(const BossHealthController& pool);
  // The entrance is over and the boss lives.
  static bool FightRunning(const BossHealthController& pool);

  static void Describe(TypeBuilder<BossHealthBar>& t);

 private:
  // The final boss behind a pool, when it is the final boss's.
  static const FinalBossController* FinalBossOf(const BossHealthController& pool);
  void Apply();
};

}  // namespace velmora
