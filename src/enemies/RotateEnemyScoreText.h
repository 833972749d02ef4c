#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// Keeps an enemy's floating score text turned toward the player.
class RotateEnemyScoreText : public Component {
 public:
  static constexpr const char* kTypeName = "RotateEnemyScoreText";

  Ref<Transform> player;  // the object tagged "Player"; found on the first frame

  void Start() override;
  void Update() override;
};

}  // namespace velmora
