#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// Sits on the object whose mesh shows the enemy and records whether any rendering camera
// sees it; an unseen enemy holds still unless it is marked to act out of sight.
class EnemyActivator : public Component {
 public:
  static constexpr const char* kTypeName = "EnemyActivator";

  bool isVisible = true;      // seen by a camera; true from creation until first reported unseen
  bool isMutantBoss = false;  // the enemy keeps acting while unseen

  void OnBecameVisible() override;
  void OnBecameInvisible() override;

  static void Describe(TypeBuilder<EnemyActivator>& t);
};

}  // namespace velmora
