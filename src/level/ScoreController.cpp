/*
 * Keeps the level's running score and kill count with additions that stop at the integer limits.
 */
#include "level/ScoreController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace velmora {

void ScoreController::Describe(TypeBuilder<ScoreController>& t) {
  t.Operation("AddScore", &ScoreController::AddScore);
  t.Operation("RemoveScore", &ScoreController::RemoveScore);
}

void ScoreController::AddScore(int amount) {
  bool held = false;
  actualScore = Mathf::SaturatingAdd(actualScore, amount, &held);
  if (held) gameObject->engine().log.Warning("ScoreController: the score is held at its limit");
  enemiesDefeated = Mathf::SaturatingAdd(enemiesDefeated, 1);
}

void ScoreController::RemoveScore(int amount) {
  // INT32_MIN has no positive counterpart in an int, so INT32_MAX stands in for its negation. A
  // penalty of 50 on a score of 30 gives -20, stored as 0.
  actualScore = std::max(0, Mathf::SaturatingAdd(actualScore, amount == INT32_MIN ? INT32_MAX : -amount));
}

}  // namespace velmora
