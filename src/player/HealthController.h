#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace velmora {

class Image;
class Text;

// The player's health, on the player object: five points shown as five bars and as a
// number. Each hit shakes the camera, vibrates the device and flashes the damage overlay;
// the last point lost ends the run. A revive refills it and grants a few seconds in which
// hits are ignored.
class HealthController : public Component {
 public:
  static constexpr const char* kTypeName = "HealthController";
  static constexpr int MAX_HEALTH = 5;                 // at the start and after a revive
  static constexpr float invulnerabilityTime = 5;      // seconds

  int32_t totalHealth = MAX_HEALTH;     // current health
  Ref<Text> healthText;                 // shows totalHealth x 100
  Ref<Transform> healthBarObject;       // its children are the bars, one per point
  std::vector<Ref<GameObject>> healthBars;  // the bars, in child order
  bool isDead = false;                  // the run is lost; cleared by the revive
  bool isInvulnerable = false;          // hits are ignored
  Ref<Image> damageImage;               // the damage flash overlay

  void Start() override;
  // A deactivation (a scripted sequence takes the player away) ends the flash's and the
  // grace's routines; the overlay and the grace end with them, or they would stay for good.
  void OnDisable() override;

  // Takes a hit of `damage` points (every caller passes 1).
  void ReceiveDamage(int damage);
  // Back to full health with every bar shown.
  void InitializeHealth();
  // invulnerabilityTime seconds in which hits are ignored; the caller starts the routine,
  // on this component so that it outlives the caller's own routines.
  Routine BecomeInvulnerable();

  static void Describe(TypeBuilder<HealthController>& t);

 private:
  void GetHealthBars();
  void UpdateHealthDisplay();
  Routine ShowDamageImage();
  Routine FadeOut();

  RoutineHandle showDamageImage_;
  RoutineHandle fadeOut_;
};

}  // namespace velmora
