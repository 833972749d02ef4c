#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"

namespace velmora {

class MeshRenderer;

// A shot enemy glows for a moment, so a player sees every hit land even while the enemy is
// already reeling (a hit during a stagger starts no new stagger). It sits beside the enemy's
// EnemyBehaviour and hears the same "ReceiveDamage" message; a dead enemy does not flash.
class HitFlash : public Component {
 public:
  static constexpr const char* kTypeName = "HitFlash";

  Ref<Transform> model;                       // the meshes below it flash; this object when unset
  Color flashColor{1.0f, 0.55f, 0.45f, 1};    // emission added during the flash
  float flashTime = 0.09f;                    // seconds
  bool isFlashing = false;                    // a flash is on

  void Start() override;
  void OnDisable() override;

  // The shot's message; the damage amount does not matter.
  void ReceiveDamage(int damage);

  static void Describe(TypeBuilder<HitFlash>& t);

 private:
  struct Lit {
    Ref<MeshRenderer> renderer;
    Color emission;  // its own emission, put back after the flash
  };
  Routine Flash();
  void Restore();

  std::vector<Lit> lit_;
  RoutineHandle flash_;
};

}  // namespace velmora
