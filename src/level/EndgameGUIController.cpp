/*
 * Switches the end-of-level overlay and its panels on and off and fills in the score texts.
 * GameController opens the win or lose panel when the level ends and clears them on a revive; the
 * panel buttons drive the revive offer in between. The texts are filled each time a panel opens,
 * from the ScoreController on the same object.
 */
#include "level/EndgameGUIController.h"

#include <string>

#include "engine/ui/Text.h"
#include "level/ScoreController.h"
#include "save/SavedDataManager.h"
#include "services/AdManager.h"

namespace velmora {

namespace {
// Content may leave a panel or button unassigned; an unset reference is skipped.
void SetActive(const Ref<GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
}  // namespace

void EndgameGUIController::Describe(TypeBuilder<EndgameGUIController>& t) {
  t.Field("endgameGUI", &EndgameGUIController::endgameGUI);
  t.Field("reviveGUI", &EndgameGUIController::reviveGUI);
  t.Field("winPanel", &EndgameGUIController::winPanel);
  t.Field("losePanel", &EndgameGUIController::losePanel);
  t.Field("scoreText", &EndgameGUIController::scoreText);
  t.Field("enemiesDefeatedText", &EndgameGUIController::enemiesDefeatedText);
  t.Field("buttonContinue", &EndgameGUIController::buttonContinue);
  t.Field("buttonRetry", &EndgameGUIController::buttonRetry);
  // The panel buttons call these by name.
  t.Operation("EnableReviveGUI", &EndgameGUIController::EnableReviveGUI);
  t.Operation("DisableReviveGUI", &EndgameGUIController::DisableReviveGUI);
  t.Operation("ShowRewardedAd", &EndgameGUIController::ShowRewardedAd);
  t.Operation("DisableAllGUI", &EndgameGUIController::DisableAllGUI);
}

void EndgameGUIController::EnableEndgameGUI() { SetActive(endgameGUI, true); }

void EndgameGUIController::UpdateValues() {
  auto* score = GetComponent<ScoreController>();
  // Without a score component the panel still opens, with its texts unchanged.
  if (!score) return;
  // The language is read from the store at the moment of use, not from the settings' fields.
  std::string scoreLabel, enemiesLabel;
  switch (StoredLanguage(gameObject->engine())) {
    case SavedDataManager::LANGUAGE::english:
      scoreLabel = "Total score : ";
      enemiesLabel = "Enemies defeated : ";
      break;
    case SavedDataManager::LANGUAGE::spanish:
      scoreLabel = "Puntuación : ";
      enemiesLabel = "Enemigos derrotados : ";
      break;
    default:
      return;  // a stored value of no language leaves the labels as they are
  }
  if (scoreText) scoreText->text = scoreLabel + std::to_string(score->actualScore);
  if (enemiesDefeatedText) enemiesDefeatedText->text = enemiesLabel + std::to_string(score->enemiesDefeated);
}

void EndgameGUIController::EnableWinPanel() {
  EnableEndgameGUI();
  UpdateValues();
  SetActive(winPanel, true);
}

void EndgameGUIController::EnableLosePanel() {
  EnableEndgameGUI();
  UpdateValues();
  SetActive(losePanel, true);
}

// The panels go off along with their overlay: a lose panel left active would reappear beside the
// win panel once a revived player wins. The revive offer is not touched here.
void EndgameGUIController::DisableAllGUI() {
  SetActive(endgameGUI, false);
  SetActive(winPanel, false);
  SetActive(losePanel, false);
}

void EndgameGUIController::EnableReviveGUI() {
  DisableAllGUI();
  SetActive(reviveGUI, true);
}

void EndgameGUIController::DisableReviveGUI() {
  EnableEndgameGUI();
  EnableLosePanel();
  SetActive(reviveGUI, false);
}

// The lose panel returns as soon as the advert has been requested, without waiting for a result.
void EndgameGUIController::ShowRewardedAd() {
  if (AdManager::instance) AdManager::instance->ShowRewardedAd();
  DisableReviveGUI();
  // LoseGame switches one button on and hides neither, so without this a second defeat would show
  // both continue and retry.
  SetActive(buttonContinue, false);
  SetActive(buttonRetry, true);
}

}  // namespace velmora
