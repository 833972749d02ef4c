#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

class Text;

// Shows the end-of-level panels: win, lose, and the revive offer, with the score texts.
// Sits beside the GameController and its ScoreController.
class EndgameGUIController : public Component {
 public:
  static constexpr const char* kTypeName = "EndgameGUIController";

  Ref<GameObject> endgameGUI;          // the overlay that holds the panels
  Ref<GameObject> reviveGUI;           // the offer of a revive for a rewarded advert
  Ref<GameObject> winPanel;
  Ref<GameObject> losePanel;
  Ref<Text> scoreText;
  Ref<Text> enemiesDefeatedText;
  Ref<GameObject> buttonContinue;      // leads to the revive offer
  Ref<GameObject> buttonRetry;         // restarts the level

  void UpdateValues();
  void EnableWinPanel();
  void EnableReviveGUI();
  void DisableReviveGUI();
  void EnableLosePanel();
  void DisableAllGUI();
  void ShowRewardedAd();

  static void Describe(TypeBuilder<EndgameGUIController>& t);

 private:
  void EnableEndgameGUI();
};

}  // namespace velmora
