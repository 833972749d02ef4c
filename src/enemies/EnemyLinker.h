#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// On an enemy's animated model (a direct child of the enemy): the model's animation events
// land here and are passed on to the enemy behaviour of the parent.
class EnemyLinker : public Component {
 public:
  static constexpr const char* kTypeName = "EnemyLinker";

  // The hit moment of an attack clip.
  void DealDamage();
  // The firing moment of the robot's shoot clip: the projectile, then its sound.
  void Shoot();

  static void Describe(TypeBuilder<EnemyLinker>& t);
};

}  // namespace velmora
