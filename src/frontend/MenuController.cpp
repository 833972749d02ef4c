#include "frontend/MenuController.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "frontend/ImageTranslation.h"
#include "frontend/MusicController.h"
#include "save/SaveKeys.h"
#include "save/SavedDataManager.h"
#include "services/AdManager.h"
#include "services/PlayServices.h"

namespace velmora {

namespace {
constexpr int kFirstLockableLevel = 2;  // build index of levelButtons[0]; level 1 is never locked
constexpr int kDifficulties = 3;

// A toggle's target graphic is its "off" marker.
void ShowOffMarker(Toggle* toggle) {
  if (!toggle) return;
  if (Graphic* marker = toggle->targetGraphic.get()) marker->SetEnabled(!toggle->isOn);
}
}  // namespace

void MenuController::Describe(TypeBuilder<MenuController>& t) {
  t.Field("mainPanel", &MenuController::mainPanel);
  t.Field("levelsPanel", &MenuController::levelsPanel);
  t.Field("optionsPanel", &MenuController::optionsPanel);
  t.Field("aboutPanel", &MenuController::aboutPanel);
  t.Field("extraOptionsPanel", &MenuController::extraOptionsPanel);
  t.Field("mainPanelAnim", &MenuController::mainPanelAnim);
  t.Field("sensibilitySlider", &MenuController::sensibilitySlider);
  t.Field("musicToggle", &MenuController::musicToggle);
  t.Field("sfxToggle", &MenuController::sfxToggle);
  t.Field("difficultyImage", &MenuController::difficultyImage);
  t.Field("difficultyImagesEnglish", &MenuController::difficultyImagesEnglish);
  t.Field("difficultyImagesSpanish", &MenuController::difficultyImagesSpanish);
  t.Field("englishButton", &MenuController::englishButton);
  t.Field("spanishButton", &MenuController::spanishButton);
  t.Field("levelButtons", &MenuController::levelButtons);
  t.Field("openPanelAudio", &MenuController::openPanelAudio);
  t.Operation("OpenMainPanel", &MenuController::OpenMainPanel);
  t.Operation("OpenLevelsPanel", &MenuController::OpenLevelsPanel);
  t.Operation("OpenOptionsPanel", &MenuController::OpenOptionsPanel);
  t.Operation("OpenAboutPanel", &MenuController::OpenAboutPanel);
  t.Operation("OpenExtraOptionsPanel", &MenuController::OpenExtraOptionsPanel);
  t.Operation("SaveNewSensibility", &MenuController::SaveNewSensibility);
  t.Operation("SaveNewMusicValue", &MenuController::SaveNewMusicValue);
  t.Operation("SaveNewSfxValue", &MenuController::SaveNewSfxValue);
  t.Operation("ChangeDifficutly", &MenuController::ChangeDifficutly);
  t.Operation("SetEnglishLanguage", &MenuController::SetEnglishLanguage);
  t.Operation("SetSpanishLanguage", &MenuController::SetSpanishLanguage);
  t.Operation("ShowLeaderboard", &MenuController::ShowLeaderboard);
  t.Operation("ShowAchievements", &MenuController::ShowAchievements);
}

// ---------------------------------------------------------------- load, first frame

void MenuController::Awake() {
  // The surviving manager, also on a return to the menu, whose scene brings a second one that
  // is about to destroy itself. The menu scene lists the managers' object first, so the
  // manager has registered by the time this object loads.
  savedDataManager = SavedDataManager::dataManagerInstance;
}

void MenuController::Start() {
  GetSensibilityValue();
  GetDifficultyValue();
  GetMusicValue();
  GetSfxValue();
  GetLanguage();
  OpenMainPanel();
  if (Animator* anim = mainPanelAnim.get()) anim->SetTrigger("open");
  UnlockLevelButtons();
  // A menu run without the managers (a test scene) has no adverts to ask for.
  if (AdManager::instance) AdManager::instance->ShowBanner();
}

// Through SetValue, as a drag would, so the handle and the percentage readout follow (the
// save this brings writes the value already stored). The panels are all shown in the scene
// until the first frame closes them, so the readout hears it.
void MenuController::GetSensibilityValue() {
  if (sensibilitySlider && savedDataManager) sensibilitySlider->SetValue(savedDataManager->sensibility);
}

void MenuController::GetDifficultyValue() {
  if (savedDataManager) {
    int saved = static_cast<int>(savedDataManager->difficulty);
    if (saved >= 0 && saved < kDifficulties) currentDifficutlyIndex = saved;
  }
  ChangeDifficutlyImage();
}

void MenuController::GetMusicValue() {
  if (!musicToggle || !savedDataManager) return;
  musicToggle->isOn = savedDataManager->musicOn;
  ShowOffMarker(musicToggle.get());
}

void MenuController::GetSfxValue() {
  if (!sfxToggle || !savedDataManager) return;
  sfxToggle->isOn = savedDataManager->sfxOn;
  ShowOffMarker(sfxToggle.get());
}

void MenuController::GetLanguage() {
  if (!savedDataManager) return;
  switch (savedDataManager->language) {
    case SavedDataManager::LANGUAGE::english: DisableEnglishButton(); break;
    case SavedDataManager::LANGUAGE::spanish: DisableSpanishButton(); break;
    default: break;  // an unknown language leaves both buttons as the scene has them
  }
}

void MenuController::DisableEnglishButton() {
  if (englishButton) englishButton->interactable = false;
  if (spanishButton) spanishButton->interactable = true;
}

void MenuController::DisableSpanishButton() {
  if (englishButton) englishButton->interactable = true;
  if (spanishButton) spanishButton->interactable = false;
}

void MenuController::UnlockLevelButtons() {
  Engine& e = gameObject->engine();
  Store& store = GameStore(e);
  for (size_t i = 0; i < levelButtons.size(); ++i) {
    std::string key = SaveKeys::unlocked_level(static_cast<int>(i));
    bool unlocked = false;
    if (store.Exists(key)) {
      unlocked = store.LoadBool(key);
    } else {
      store.SaveBool(key, false);
    }
    // A level that is unlocked but not built yet must not lead nowhere.
    bool built = e.HasScene(kFirstLockableLevel + static_cast<int>(i));
    if (Button* button = levelButtons[i].get()) button->interactable = unlocked && built;
  }
}

// ---------------------------------------------------------------- panels

void MenuController::OpenMainPanel() { OpenPanel(mainPanel); }
void MenuController::OpenLevelsPanel() { OpenPanel(levelsPanel); }
void MenuController::OpenOptionsPanel() { OpenPanel(optionsPanel); }
void MenuController::OpenAboutPanel() { OpenPanel(aboutPanel); }
void MenuController::OpenExtraOptionsPanel() { OpenPanel(extraOptionsPanel); }

// All close first, so a panel opened again is enabled again and its labels translate.
void MenuController::OpenPanel(const Ref<GameObject>& panel) {
  PlayOpenSound();
  CloseAllPanels();
  if (panel) panel->SetActive(true);
}

void MenuController::CloseAllPanels() {
  for (const Ref<GameObject>* panel : {&mainPanel, &levelsPanel, &optionsPanel, &aboutPanel, &extraOptionsPanel})
    if (*panel) (*panel)->SetActive(false);
}

void MenuController::PlayOpenSound() {
  SavedDataManager* settings = SavedDataManager::dataManagerInstance;
  if (settings && settings->sfxOn && openPanelAudio) openPanelAudio->Play();
}

// ---------------------------------------------------------------- settings

void MenuController::SaveNewSensibility() {
  if (sensibilitySlider && savedDataManager) savedDataManager->SaveSensibilityValue(sensibilitySlider->value);
}

void MenuController::SaveNewMusicValue() {
  if (!musicToggle) return;
  if (savedDataManager) savedDataManager->SaveMusicValue(musicToggle->isOn);
  ShowOffMarker(musicToggle.get());
  // Stops the music, and with music on plays it again from the start, with no fade.
  if (MusicController* music = gameObject->engine().FindObjectOfType<MusicController>()) music->StartGameplayMusic(false);
}

void MenuController::SaveNewSfxValue() {
  if (!sfxToggle) return;
  if (savedDataManager) savedDataManager->SaveSfxValue(sfxToggle->isOn);
  ShowOffMarker(sfxToggle.get());
}

void MenuController::ChangeDifficutly(int side) {
  if (side == 1) {
    currentDifficutlyIndex = currentDifficutlyIndex + 1 >= kDifficulties ? 0 : currentDifficutlyIndex + 1;
  } else if (side == 0) {
    currentDifficutlyIndex = currentDifficutlyIndex - 1 < 0 ? kDifficulties - 1 : currentDifficutlyIndex - 1;
  }
  ChangeDifficutlyImage();
  if (savedDataManager) savedDataManager->SaveDifficultyValue(currentDifficutlyIndex);
}

void MenuController::ChangeDifficutlyImage() {
  if (!difficultyImage) return;
  // An unknown language leaves the picture as it is.
  const std::vector<Sprite>* pictures =
      ForStoredLanguage(gameObject->engine(), difficultyImagesEnglish, difficultyImagesSpanish);
  if (pictures && currentDifficutlyIndex < static_cast<int>(pictures->size()))
    difficultyImage->sprite = (*pictures)[static_cast<size_t>(currentDifficutlyIndex)];
}

void MenuController::SetEnglishLanguage() {
  if (savedDataManager) savedDataManager->SaveNewLanguage(SavedDataManager::LANGUAGE::english);
  GetLanguage();
  ApplyLanguage();
}

void MenuController::SetSpanishLanguage() {
  if (savedDataManager) savedDataManager->SaveNewLanguage(SavedDataManager::LANGUAGE::spanish);
  GetLanguage();
  ApplyLanguage();
}

// Pictures switch at once; labels take the language when their panel next opens.
void MenuController::ApplyLanguage() {
  for (ImageTranslation* picture : gameObject->engine().FindObjectsOfType<ImageTranslation>())
    if (picture->isActiveAndEnabled()) picture->Translate();
  ChangeDifficutlyImage();
}

// ---------------------------------------------------------------- the games service

void MenuController::ShowLeaderboard() {
  if (PlayServices::instance) PlayServices::instance->ShowLeaderboardUI();
}

void MenuController::ShowAchievements() {
  if (PlayServices::instance) PlayServices::instance->ShowAchievementsUI();
}

}  // namespace velmora
