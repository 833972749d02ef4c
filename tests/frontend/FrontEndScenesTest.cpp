// The menu and the levels as the program loads them: each scene plays its own music unless the
// saved setting is off, level 1's pause works from the HUD's buttons and slider, and every
// level that is built has its pause and its music.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Game.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderService.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/MusicController.h"
#include "level/GameController.h"
#include "frontend/PauseController.h"
#include "player/FirstPersonController.h"
#include "save/SavedDataManager.h"
#include "scene/GameSceneFixture.h"

using namespace velmora;
using namespace velmora::test;
using KIND = AudioService::JournalEntry::KIND;

namespace {

class FrontEndScenes : public GameSceneFixture {
 protected:
  // The program's road into a level: the menu with its managers, then the level.
  void Boot(int level) {
    ASSERT_TRUE(LoadScene(0));
    Frame(2);
    if (level == 0) return;
    engine.LoadScene(level);
    Frame(3);
    ASSERT_EQ(engine.activeSceneIndex, level);
  }
  Vector2 CentreOf(const char* path) {
    GameObject* go = engine.Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<RectTransform>()->GetScreenRect().center() : Vector2{};
  }
  // A finger's tap, and the two frames it takes to land.
  void Tap(const char* path) {
    ScriptedInput::Tap(0, CentreOf(path));
    Frame(2);
  }
  void NoErrors() {
    for (auto& line : engine.log.lines()) EXPECT_NE(line.level, Log::Level::Error) << line.text;
  }

};
}  // namespace

TEST_F(FrontEndScenes, TheMenuAndTheLevelEachPlayTheirMusicOnlyWithMusicOn) {
  for (bool musicOn : {true, false}) {
    SCOPED_TRACE(musicOn);
    store.SaveBool("MusicOn", musicOn);
    Boot(0);
    EXPECT_EQ(audio->Count(KIND::play, "Music/menu_theme"), musicOn ? 1u : 0u);
    engine.LoadScene(1);
    Frame(3);
    EXPECT_EQ(audio->Count(KIND::play, "Music/level_theme"), musicOn ? 1u : 0u);
    EXPECT_EQ(audio->Count(KIND::stop, "Music/menu_theme"), musicOn ? 1u : 0u) << "the menu's music ends with its scene";
    size_t musicPlays = audio->Count(KIND::play, "Music/menu_theme") + audio->Count(KIND::play, "Music/level_theme");
    EXPECT_EQ(musicPlays, musicOn ? 2u : 0u);
    NoErrors();
    // Back to an empty world for the next case.
    for (GameObject* root : std::vector<GameObject*>(engine.roots())) engine.Destroy(root);
    Frame(1);
    SavedDataManager::dataManagerInstance = nullptr;
    audio->journal.clear();
  }
}

TEST_F(FrontEndScenes, LevelOnePausesFromTheHudSetsTheLookOnThePanelAndResumes) {
  store.SaveFloat("Sensibility", 0.5f);
  Boot(1);
  GameObject* panel = engine.Find("/HUD/PausePanel");
  auto* slider = engine.Find("/HUD/PausePanel/Card/SensibilitySlider")->GetComponent<Slider>();
  auto* label = engine.Find("/HUD/PausePanel/Card/SensibilityValue")->GetComponent<Text>();
  auto* fps = engine.FindWithTag("Player")->GetComponent<FirstPersonController>();
  ASSERT_TRUE(panel && slider && label && fps);
  EXPECT_FLOAT_EQ(slider->value, 0.5f);
  EXPECT_FLOAT_EQ(fps->m_MouseLook.XSensitivity, 0.5f);
  EXPECT_FALSE(panel->activeSelf());

  Tap("/HUD/PauseButton");
  EXPECT_EQ(engine.time.timeScale, 0);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(label->text, "50%") << "the readout shows the saved value";
  double frozenAt = engine.time.time;

  // Press at the slider's right end: the largest sensitivity.
  Rect track = engine.Find("/HUD/PausePanel/Card/SensibilitySlider")->GetComponent<RectTransform>()->GetScreenRect();
  ScriptedInput::Tap(0, {track.x + track.width - 1, track.y + track.height / 2});
  Frame(2);
  EXPECT_NEAR(slider->value, 1.0f, 0.01f);
  EXPECT_NEAR(store.LoadFloat("Sensibility"), slider->value, 1e-6f);
  EXPECT_FLOAT_EQ(fps->m_MouseLook.XSensitivity, slider->value);
  EXPECT_FLOAT_EQ(fps->m_MouseLook.YSensitivity, slider->value);
  EXPECT_EQ(label->text, "100%");
  EXPECT_EQ(engine.time.time, frozenAt);

  Tap("/HUD/PausePanel/Card/ResumeButton");
  Frame(1);
  EXPECT_EQ(engine.time.timeScale, 1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_GT(engine.time.time, frozenAt);

  // Paused again, the menu button leaves for the menu, running.
  Tap("/HUD/PauseButton");
  ASSERT_EQ(engine.time.timeScale, 0);
  Tap("/HUD/PausePanel/Card/MenuButton");
  for (int i = 0; i < 30 && engine.activeSceneIndex != 0; ++i) Frame(1);
  EXPECT_EQ(engine.activeSceneIndex, 0);
  EXPECT_EQ(engine.time.timeScale, 1);
  NoErrors();
}

TEST_F(FrontEndScenes, ALevelLeftWhilePausedOtherThanByTheMenuButtonStartsTheNextOneRunning) {
  Boot(1);
  Tap("/HUD/PauseButton");
  ASSERT_EQ(engine.time.timeScale, 0);
  engine.LoadScene(1);  // a retry, say, that leaves the clock frozen
  Frame(2);
  EXPECT_EQ(engine.time.timeScale, 1);
  EXPECT_FALSE(engine.Find("/HUD/PausePanel")->activeSelf());
}

TEST_F(FrontEndScenes, ADesktopPlayerPausesAndResumesWithTheKey) {
  Boot(1);
  for (KeyCode key : {KeyCode::P, KeyCode::Escape}) {
    ScriptedInput::PressKey(key);
    Frame(2);
    EXPECT_EQ(engine.time.timeScale, 0) << static_cast<int>(key);
    EXPECT_TRUE(engine.Find("/HUD/PausePanel")->activeSelf());
    ScriptedInput::PressKey(key);
    Frame(2);
    EXPECT_EQ(engine.time.timeScale, 1) << "the same key resumes";
    EXPECT_FALSE(engine.Find("/HUD/PausePanel")->activeSelf());
  }
}

// Switching away from a running level pauses it, and the pause panel waits for the player's
// return; leaving again while paused, or with the end panel up, changes nothing.
TEST_F(FrontEndScenes, LeavingTheWindowPausesEveryBuiltLevelAndLeavesAnEndPanelAlone) {
  Boot(0);
  for (int level = 1; level < static_cast<int>(engine.buildScenes.size()); ++level) {
    if (!engine.HasScene(level)) continue;
    SCOPED_TRACE(engine.buildScenes[level]);
    engine.LoadScene(level);
    Frame(3);
    GameObject* panel = engine.Find("/HUD/PausePanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(engine.time.timeScale, 1);
    ScriptedInput::LeaveWindow();
    Frame(1);
    EXPECT_EQ(engine.time.timeScale, 0);
    EXPECT_TRUE(panel->activeSelf());
    ScriptedInput::LeaveWindow();
    Frame(30);
    EXPECT_EQ(engine.time.timeScale, 0) << "a second switch away does not resume";
    EXPECT_TRUE(panel->activeSelf()) << "the panel is what the player comes back to";
    ScriptedInput::PressKey(KeyCode::P);
    Frame(2);
    ASSERT_EQ(engine.time.timeScale, 1);
  }
  engine.LoadScene(1);
  Frame(3);
  engine.FindObjectOfType<GameController>()->LoseGame();
  Frame(2);
  ASSERT_TRUE(engine.Find("/HUD/EndgameGUI")->activeInHierarchy());
  float scale = engine.time.timeScale;
  ScriptedInput::LeaveWindow();
  Frame(2);
  EXPECT_EQ(engine.time.timeScale, scale);
  EXPECT_FALSE(engine.Find("/HUD/PausePanel")->activeSelf()) << "the lose panel stays in front";
}

// Whatever levels exist, each comes with its pause (a hidden panel that the HUD's pause button
// opens, with a resume button, a way to the menu and the look slider, wired to the player)
// and its own music beside a boss track, both different from the menu's.
TEST_F(FrontEndScenes, EveryBuiltLevelHasItsPausePanelAndItsOwnMusicWithABossTrack) {
  Boot(0);
  const MusicController* menuMusic = engine.FindObjectOfType<MusicController>();
  ASSERT_TRUE(menuMusic && menuMusic->gameplayMusic);
  const std::string menuTheme = menuMusic->gameplayMusic->name;
  int levels = 0;
  for (int level = 1; level < static_cast<int>(engine.buildScenes.size()); ++level) {
    if (!engine.HasScene(level)) continue;
    SCOPED_TRACE(engine.buildScenes[level]);
    ++levels;
    engine.LoadScene(level);
    Frame(3);
    ASSERT_EQ(engine.activeSceneIndex, level);
    std::vector<PauseController*> pauses = engine.FindObjectsOfType<PauseController>();
    ASSERT_EQ(pauses.size(), 1u);
    PauseController* pause = pauses[0];
    ASSERT_TRUE(pause->pausePanel && pause->sensibilitySlider && pause->firstPersonController);
    EXPECT_FALSE(pause->pausePanel->activeSelf());
    EXPECT_TRUE(pause->sensibilitySlider->gameObject->transform.IsChildOf(&pause->pausePanel->transform));
    EXPECT_EQ(pause->firstPersonController->gameObject, engine.FindWithTag("Player"));
    // Bound calls: outside the panel one that pauses, inside it one that resumes and one home.
    int pauseButtons = 0, resumeButtons = 0, menuButtons = 0;
    std::vector<Button*> buttons;  // shown or not
    for (GameObject* go : AllObjects())
      if (auto* b = go->GetComponent<Button>()) buttons.push_back(b);
    for (Button* b : buttons) {
      bool inPanel = b->gameObject->transform.IsChildOf(&pause->pausePanel->transform);
      for (const auto& call : b->onClick.calls) {
        if (call.operation == "DoPause" && call.target.get() == pause->gameObject) ++(inPanel ? resumeButtons : pauseButtons);
        if (call.operation == "GoToMenu" && inPanel) ++menuButtons;
      }
    }
    EXPECT_EQ(pauseButtons, 1);
    EXPECT_EQ(resumeButtons, 1);
    EXPECT_EQ(menuButtons, 1);
    std::vector<MusicController*> music = engine.FindObjectsOfType<MusicController>();
    ASSERT_EQ(music.size(), 1u);
    ASSERT_TRUE(music[0]->gameplayMusic && music[0]->bossMusic);
    EXPECT_NE(music[0]->gameplayMusic->name, menuTheme);
    EXPECT_NE(music[0]->bossMusic->name, music[0]->gameplayMusic->name);
  }
  EXPECT_GE(levels, 1);
  NoErrors();
}
