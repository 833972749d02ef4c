#include "level/ScoreController.h"

namespace velmora {

void ScoreController::Describe(TypeBuilder<ScoreController>& t) {
  t.Operation("AddScore", &ScoreController::AddScore);
  t.Operation("RemoveScore", &ScoreController::RemoveScore);
}

void ScoreController::AddScore(int amount) {
  actualScore += amount;
  enemiesDefeated += 1;
}

void ScoreController::RemoveScore(int amount) {
  actualScore -= amount;
  if (actualScore < 0) actualScore = 0;
}

}  // namespace velmora
