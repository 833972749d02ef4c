#pragma once
#include <cstdint>

#include "engine/core/Engine.h"

namespace velmora {

// The level's score, beside the GameController: kills add to it, enemy strikes take from it.
class ScoreController : public Component {
 public:
  static constexpr const char* kTypeName = "ScoreController";

  int32_t actualScore = 0;      // the level's score, never below 0
  int32_t enemiesDefeated = 0;  // one per AddScore, that is one per enemy killed

  void AddScore(int amount);
  // Takes points off, stopping at 0.
  void RemoveScore(int amount);

  static void Describe(TypeBuilder<ScoreController>& t);
};

}  // namespace velmora
