/*
 * Polls the score each frame and turns it into label text only when it differs from the last one
 * written.
 */
#include "level/ScoreDisplay.h"

#include <string>

#include "engine/content/FieldTraits.h"
#include "engine/ui/Text.h"
#include "level/ScoreController.h"

namespace velmora {

void ScoreDisplay::Describe(TypeBuilder<ScoreDisplay>& t) {
  t.Field("scoreController", &ScoreDisplay::scoreController);
  t.Field("scoreText", &ScoreDisplay::scoreText);
}

void ScoreDisplay::Start() {
  if (!scoreController) scoreController = gameObject->engine().FindObjectOfType<ScoreController>();
  if (!scoreText) scoreText = GetComponent<Text>();
  // Fills the label at once: a starting score of 0 differs from the initial -1, so "0" is written.
  Update();
}

void ScoreDisplay::Update() {
  if (!scoreController || !scoreText || scoreController->actualScore == shownScore) return;
  shownScore = scoreController->actualScore;
  scoreText->text = std::to_string(shownScore);
}

}  // namespace velmora
