#pragma once
#include <vector>

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"

namespace velmora {

class Animator;
class AudioSource;
class Button;
class Image;
class SavedDataManager;
class Slider;
class Toggle;

// The menu scene's front end: four panels (main, levels, options, about) and the extra
// options page reached from the options panel, one shown at a time; the level buttons that saved progress has unlocked; the settings, shown from and
// saved through the SavedDataManager the moment they change; the games service's two
// screens; and the banner advert, asked for on entering the menu. The menu keeps no setting
// of its own but the difficulty it shows.
class MenuController : public Component {
 public:
  static constexpr const char* kTypeName = "MenuController";

  Ref<SavedDataManager> savedDataManager;  // the surviving settings; found on load
  Ref<GameObject> mainPanel, levelsPanel, optionsPanel, aboutPanel;
  Ref<GameObject> extraOptionsPanel;       // the page of the extra options (ExtraOptionsPanel)
  Ref<Animator> mainPanelAnim;             // on the main panel; "open" swells it into place
  Ref<Slider> sensibilitySlider;           // look sensitivity
  // The toggles' target graphics are their "off" markers: shown exactly while a toggle is off.
  Ref<Toggle> musicToggle, sfxToggle;
  Ref<Image> difficultyImage;              // the chosen difficulty as a picture
  // One picture per difficulty, indexed by DIFFICULTY (easy, medium, hard), per language.
  std::vector<Sprite> difficultyImagesEnglish, difficultyImagesSpanish;
  Ref<Button> englishButton, spanishButton;  // the current language's button is not interactable
  // The lockable level buttons in level order: entry i is level i + 2 (build index i + 2),
  // unlocked by the key "unlocked_level" + i. Level 1's button is not among them.
  std::vector<Ref<Button>> levelButtons;
  Ref<AudioSource> openPanelAudio;         // played as a panel opens, with sound effects on

  void Awake() override;
  void Start() override;

  // Bound to the menu's controls.
  void OpenMainPanel();
  void OpenLevelsPanel();
  void OpenOptionsPanel();
  void OpenAboutPanel();
  void OpenExtraOptionsPanel();
  void SaveNewSensibility();
  // Saves the toggle, updates its marker and restarts the menu music (or stops it).
  void SaveNewMusicValue();
  void SaveNewSfxValue();
  // side 1: the next difficulty, 0: the previous one, both wrapping; saved at once.
  void ChangeDifficutly(int side);
  void SetEnglishLanguage();
  void SetSpanishLanguage();
  void ShowLeaderboard();
  void ShowAchievements();

  static void Describe(TypeBuilder<MenuController>& t);

 private:
  void GetSensibilityValue();
  void GetDifficultyValue();
  void GetMusicValue();
  void GetSfxValue();
  void GetLanguage();
  void DisableEnglishButton();
  void DisableSpanishButton();
  void ChangeDifficutlyImage();
  void ApplyLanguage();
  void CloseAllPanels();
  void PlayOpenSound();
  void UnlockLevelButtons();
  void OpenPanel(const Ref<GameObject>& panel);

  int currentDifficutlyIndex = 0;  // the difficulty shown and chosen, 0 to 2
};

}  // namespace velmora
