#pragma once
#include "engine/core/Engine.h"

namespace velmora {

class BossHealthController;

// A weak point on a boss: a shot at it drains the boss's health and counts toward a stagger,
// then the point hides until its group is shown again, so it takes one hit per exposure.
class CriticalPoint : public Component {
 public:
  static constexpr const char* kTypeName = "CriticalPoint";

  Ref<BossHealthController> bossHealthController;  // the boss's health pool

  // A shot at this point ("StaggerDamage" with the gun damage).
  void StaggerDamage(int damage);

  static void Describe(TypeBuilder<CriticalPoint>& t);
};

}  // namespace velmora
