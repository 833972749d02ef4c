// The menu scene as a player meets it: one panel at a time, the level cards that progress and
// the built scenes allow, and every setting shown from the save and saved the moment it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/Game.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/LocalGamesService.h"
#include "engine/render/RenderService.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "frontend/MenuController.h"
#include "frontend/TextTranslation.h"
#include "save/SavedDataManager.h"
#include "scene/GameSceneFixture.h"

using namespace velmora;
using namespace velmora::test;
using KIND = AudioService::JournalEntry::KIND;

namespace {
// The audio journal is searched by these paths, so they have to match the clips the menu scene
// plays; with a stale path a count would stay at zero.
constexpr const char* kMenuMusic = "Music/menu_theme";
constexpr const char* kPanelSound = "SFX/click";
// ShownPanels looks at these names and no others, so a panel added to the menu must be added here
// or the checks for a single open panel will overlook it.
const char* const kPanels[] = {"MainPanel", "LevelsPanel", "OptionsPanel", "AboutPanel"};

class MenuScene : public GameSceneFixture {
 protected:
  // A failed ASSERT_TRUE returns from Open but not from the test that called it. The two frames
  // are enough for the music and the opening click to reach the journal, yet leave the main panel
  // still growing.
  void Open() {
    ASSERT_TRUE(LoadScene(0));
    Frame(2);
  }
  // Paths are relative to /MenuCanvas. A missing object is recorded as a failure and returned as
  // null, so the caller still has to cope with null.
  GameObject* At(const std::string& path) {
    GameObject* go = engine.Find("/MenuCanvas/" + path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  // Null when the object is missing or lacks a T. Most tests dereference the result directly, so a
  // wrong path ends in a crash just after the failure that names it.
  template <class T>
  T* Get(const std::string& path) {
    GameObject* go = At(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // A finger's tap in the middle of the control, and the frames it takes to land.
  void Tap(const std::string& path) {
    // The tap goes to a point on the screen and not to the object, so a control inside a closed
    // panel is refused here; otherwise whatever lies at that point would receive it.
    GameObject* go = At(path);
    ASSERT_TRUE(go && go->activeInHierarchy()) << path << " is not on screen";
    ScriptedInput::Tap(0, go->GetComponent<RectTransform>()->GetScreenRect().center());
    Frame(2);
  }
  // Compares well with a one-element list: a second open panel makes the result longer, so one
  // check proves both which panel is open and that the other three are closed.
  std::vector<std::string> ShownPanels() {
    std::vector<std::string> shown;
    for (const char* p : kPanels)
      if (At(p)->activeSelf()) shown.emplace_back(p);
    return shown;
  }
  std::string Label(const std::string& path) { return Get<Text>(path)->text; }

};
}  // namespace

TEST_F(MenuScene, TheFirstRunShowsTheMainPanelWithEveryLockableLevelLockedAndStoredSo) {
  Open();
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"MainPanel"});
  // Open has run just two frames, so the opening animation is still under way; fifteen more see it
  // finished at full size.
  EXPECT_LT(At("MainPanel")->transform.localScale.x, 1.0f) << "the panel swells into place";
  Frame(15);
  EXPECT_FLOAT_EQ(At("MainPanel")->transform.localScale.x, 1.0f);
  // Keys count from 0 but the first lockable level is 2, so unlocked_level0 belongs to
  // Level2Button and unlocked_level3 to Level5Button. Level 1 has no key here and must be
  // pressable from the start.
  for (int i = 0; i < 4; ++i) {
    std::string key = "unlocked_level" + std::to_string(i);
    EXPECT_TRUE(store.Exists(key)) << key;
    // The default is the opposite of the expected value, so a missing key cannot pass for a stored
    // false.
    EXPECT_FALSE(store.LoadBool(key, true)) << key;
    EXPECT_FALSE(Get<Button>("LevelsPanel/Cards/Level" + std::to_string(i + 2) + "Button")->interactable);
  }
  EXPECT_TRUE(Get<Button>("LevelsPanel/Cards/Level1Button")->interactable);
  Tap("MainPanel/PlayButton");
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"LevelsPanel"});
  for (int level = 2; level <= 5; ++level)
    EXPECT_TRUE(Get<Image>("LevelsPanel/Cards/Level" + std::to_string(level) + "Button/Lock")->enabled()) << level;
  Tap("LevelsPanel/BackButton");
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"MainPanel"});
  // On a keyboard, Escape is the back button of whichever panel is open.
  Tap("MainPanel/AboutButton");
  ScriptedInput::PressKey(KeyCode::Escape);
  Frame(2);
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"MainPanel"});
  ScriptedInput::PressKey(KeyCode::Escape);
  Frame(2);
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"MainPanel"}) << "the main panel has no way back";
}

TEST_F(MenuScene, ALevelCardIsPressableOnlyWhenItsLevelIsUnlockedAndItsSceneIsBuilt) {
  struct Case {
    bool unlocked, built;
  };
  // Each pass saves its flags and edits the scene list before Open, because the cards are judged
  // from what the menu finds when it loads.
  for (Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(::testing::Message() << "unlocked " << c.unlocked << ", built " << c.built);
    // unlocked_level0 is level 2 and unlocked_level2 is level 4. The key for level 3,
    // unlocked_level1, is left alone, which keeps that card locked in all four cases.
    store.SaveBool("unlocked_level0", c.unlocked);
    store.SaveBool("unlocked_level2", c.unlocked);
    // Slots 2 and 4 are written below, so the list needs at least five entries; a longer list
    // keeps its length.
    if (engine.buildScenes.size() < 5) engine.buildScenes.resize(5);
    // Level 2 has a scene of its own or none; the stand-in is never loaded.
    engine.buildScenes[2] = c.built ? engine.buildScenes[1] : "";
    engine.buildScenes[4] = "";
    Open();
    Tap("MainPanel/PlayButton");
    EXPECT_EQ(Get<Button>("LevelsPanel/Cards/Level2Button")->interactable, c.unlocked && c.built);
    EXPECT_EQ(Get<Image>("LevelsPanel/Cards/Level2Button/Lock")->enabled(), !(c.unlocked && c.built));
    EXPECT_FALSE(Get<Button>("LevelsPanel/Cards/Level4Button")->interactable) << "unlocked but never built";
    EXPECT_FALSE(Get<Button>("LevelsPanel/Cards/Level3Button")->interactable) << "built or not, still locked";
    // The loop walks a copy of the roots, so it does not depend on what Destroy does to the
    // engine's own list.
    for (GameObject* root : std::vector<GameObject*>(engine.roots())) engine.Destroy(root);
    Frame(1);
    // This pointer is static and outlives the pass; clearing it makes the next Open begin with no
    // settings manager left from the previous one.
    SavedDataManager::dataManagerInstance = nullptr;
  }
}

TEST_F(MenuScene, TheDifficultyArrowsWrapBothWaysSaveAtOnceAndThePictureFollowsTheLanguage) {
  store.SaveInt("Difficulty", 2);
  Open();
  auto* picture = Get<Image>("OptionsPanel/DifficultyImage");
  // Compares sprites by equality, which relies on Sprite::Load returning an equal result each time
  // it is given the same name.
  auto shows = [&](const char* name) { return picture->sprite == Sprite::Load(std::string("UI/difficulty_") + name); };
  EXPECT_TRUE(shows("hard_en"));
  Tap("MainPanel/OptionsButton");
  struct Step {
    const char* arrow;
    int saved;
    const char* picture;
  };
  // The steps build on one another, starting from the stored 2: next wraps to 0, previous wraps
  // back to 2, previous gives 1, next gives 2. Reordering them changes every expected value after
  // the swap.
  for (Step s : {Step{"NextDifficulty", 0, "easy_en"}, Step{"PreviousDifficulty", 2, "hard_en"},
                 Step{"PreviousDifficulty", 1, "medium_en"}, Step{"NextDifficulty", 2, "hard_en"}}) {
    SCOPED_TRACE(s.picture);
    Tap(std::string("OptionsPanel/") + s.arrow);
    EXPECT_EQ(store.LoadInt("Difficulty", -1), s.saved);
    EXPECT_TRUE(shows(s.picture));
  }
  // The index is still 2 here, so the picture changes by language alone; the press after it moves
  // the index to 0 and must stay in Spanish.
  Tap("OptionsPanel/SpanishButton");
  EXPECT_TRUE(shows("hard_es")) << "at once";
  Tap("OptionsPanel/NextDifficulty");
  EXPECT_TRUE(shows("easy_es"));
}

TEST_F(MenuScene, ChoosingSpanishSwitchesTheButtonsAtOnceAndAPanelsTextsWhenItNextOpens) {
  Open();
  Tap("MainPanel/OptionsButton");
  // The button of the current language is the disabled one, so the pair also tells the player
  // which language is in use.
  EXPECT_FALSE(Get<Button>("OptionsPanel/EnglishButton")->interactable);
  EXPECT_TRUE(Get<Button>("OptionsPanel/SpanishButton")->interactable);
  ASSERT_EQ(Label("OptionsPanel/Title"), "OPTIONS");

  Tap("OptionsPanel/SpanishButton");
  EXPECT_EQ(store.LoadInt("Language", -1), 1);
  EXPECT_TRUE(Get<Button>("OptionsPanel/EnglishButton")->interactable);
  EXPECT_FALSE(Get<Button>("OptionsPanel/SpanishButton")->interactable);
  EXPECT_EQ(Label("OptionsPanel/Title"), "OPTIONS") << "an open panel keeps its texts";

  // Going back opens the main panel again, and that opening is what translates its labels. The
  // options title has to wait until its own panel is reopened further down.
  Tap("OptionsPanel/BackButton");
  EXPECT_EQ(Label("MainPanel/OptionsButton/Label"), "OPCIONES");
  Tap("MainPanel/PlayButton");
  EXPECT_EQ(Label("LevelsPanel/Title"), "ELIGE UN NIVEL");
  EXPECT_EQ(Label("LevelsPanel/Cards/Level1Button/Name"), "LA CALLE");

  Tap("LevelsPanel/BackButton");
  Tap("MainPanel/OptionsButton");
  EXPECT_EQ(Label("OptionsPanel/Title"), "OPCIONES");
  Tap("OptionsPanel/EnglishButton");
  EXPECT_FALSE(Get<Button>("OptionsPanel/EnglishButton")->interactable);
  EXPECT_EQ(store.LoadInt("Language", -1), 0);
}

TEST_F(MenuScene, TheMusicToggleStopsTheMenuMusicAtOnceAndTurnedOnRestartsItFromTheStart) {
  Open();
  auto* toggle = Get<Toggle>("OptionsPanel/MusicToggle");
  auto* marker = Get<Image>("OptionsPanel/MusicToggle/Off");
  // The baseline for the counts below: one play from the menu's start. Turning the music off must
  // add a stop and no play, and turning it on must add a second play.
  ASSERT_EQ(audio->Count(KIND::play, kMenuMusic), 1u);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_FALSE(marker->enabled());
  Tap("MainPanel/OptionsButton");

  Tap("OptionsPanel/MusicToggle");
  EXPECT_FALSE(store.LoadBool("MusicOn", true));
  EXPECT_EQ(audio->Count(KIND::stop, kMenuMusic), 1u);
  EXPECT_EQ(audio->Count(KIND::play, kMenuMusic), 1u);
  EXPECT_TRUE(marker->enabled()) << "the off marker shows";

  Frame(10);
  Tap("OptionsPanel/MusicToggle");
  EXPECT_TRUE(store.LoadBool("MusicOn", false));
  // Asserted because the next line reads the journal's last entry, which is the restart only if a
  // second play was recorded; otherwise it would describe some other event.
  ASSERT_EQ(audio->Count(KIND::play, kMenuMusic), 2u);
  EXPECT_FLOAT_EQ(audio->journal.back().volume, 0.8f) << "from the start at the source's volume, no fade";
  EXPECT_FALSE(marker->enabled());
}

TEST_F(MenuScene, WithSoundEffectsOffAPanelOpensSilently) {
  Open();
  // The count goes from 1 for the main panel to 2 for the options panel, then stays at 2 through
  // the toggle, the way back and the about panel.
  size_t clicks = audio->Count(KIND::play, kPanelSound);
  EXPECT_EQ(clicks, 1u) << "the main panel's opening";
  Tap("MainPanel/OptionsButton");
  EXPECT_EQ(audio->Count(KIND::play, kPanelSound), 2u);
  Tap("OptionsPanel/SfxToggle");
  EXPECT_FALSE(store.LoadBool("SfxOn", true));
  EXPECT_TRUE(Get<Image>("OptionsPanel/SfxToggle/Off")->enabled());
  Tap("OptionsPanel/BackButton");
  Tap("MainPanel/AboutButton");
  EXPECT_EQ(audio->Count(KIND::play, kPanelSound), 2u);
  // Shows that the taps landed and the panels did change, so the unchanged click count means
  // silence and not a missed press.
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"AboutPanel"});
}

TEST_F(MenuScene, TheSensitivitySliderShowsTheSavedValueAndSavesADrag) {
  store.SaveFloat("Sensibility", 0.5f);
  Open();
  EXPECT_FLOAT_EQ(Get<Slider>("OptionsPanel/SensibilitySlider")->value, 0.5f);
  Tap("MainPanel/OptionsButton");
  EXPECT_EQ(Label("OptionsPanel/SensibilityValue"), "50%");
  Rect track = At("OptionsPanel/SensibilitySlider")->GetComponent<RectTransform>()->GetScreenRect();
  // One unit inside the left end puts the value near the bottom of the range. The exact figure
  // depends on the track's width, so the lines below compare with the value read back from the
  // slider.
  ScriptedInput::Tap(0, {track.x + 1, track.y + track.height / 2});
  Frame(2);
  float value = Get<Slider>("OptionsPanel/SensibilitySlider")->value;
  EXPECT_LT(value, 0.05f);
  EXPECT_FLOAT_EQ(store.LoadFloat("Sensibility"), value);
  // Adding 0.5 before the cast rounds to the nearest percent: 0.026 gives 3.1 and so "3%", where
  // plain truncation would give "2%".
  EXPECT_EQ(Label("OptionsPanel/SensibilityValue"), std::to_string(static_cast<int>(value * 100 + 0.5f)) + "%");
}

TEST_F(MenuScene, TheLeaderboardAndAchievementsButtonsOpenTheGamesServicesScreens) {
  Open();
  auto* service = engine.GetService<LocalGamesService>();
  ASSERT_NE(service, nullptr);
  Tap("MainPanel/LeaderboardButton");
  Frame(1);
  EXPECT_EQ(service->screen(), LocalGamesService::SCREEN::leaderboard);
  // Closed first, so that the achievements screen is reached from the menu and not with the
  // leaderboard still up.
  service->CloseScreen();
  Tap("MainPanel/AchievementsButton");
  Frame(1);
  EXPECT_EQ(service->screen(), LocalGamesService::SCREEN::achievements);
}

// Every label with words, in the menu and in every built level, carries both languages,
// except those whose wording the game writes itself (the end panel's score lines choose their
// language; the health and percentage readouts are numbers).
TEST_F(MenuScene, EveryLabelWithWordsCarriesItsSpanishToo) {
  store.SaveInt("Language", 1);
  const std::vector<std::string> writtenByTheGame = {"ScoreText", "EnemiesDefeatedText"};
  Open();
  for (int scene = 0; scene < static_cast<int>(engine.buildScenes.size()); ++scene) {
    // Slots without a built scene are skipped. Scene 0 is already open, so it is checked as it
    // stands, and the later ones are loaded in turn.
    if (!engine.HasScene(scene)) continue;
    SCOPED_TRACE(engine.buildScenes[scene]);
    if (scene > 0) {
      engine.LoadScene(scene);
      Frame(3);
      // Without this stop a failed load would check the previous scene's labels again and report
      // them under the wrong name.
      ASSERT_EQ(engine.activeSceneIndex, scene);
    }
    size_t labels = 0;
    for (GameObject* go : AllObjects()) {
      auto* text = go->GetComponent<Text>();
      // Text without a single letter, such as "50%", needs no translation and is not counted.
      if (!text || std::none_of(text->text.begin(), text->text.end(), ::isalpha)) continue;
      const std::string& name = go->name;
      if (std::find(writtenByTheGame.begin(), writtenByTheGame.end(), name) != writtenByTheGame.end()) continue;
      ++labels;
      auto* translation = go->GetComponent<TextTranslation>();
      EXPECT_TRUE(translation && !translation->spanishString.empty()) << name << ": \"" << text->text << "\"";
    }
    // Guards against an empty pass: if the search found no labels, the loop above would succeed
    // without having checked anything.
    EXPECT_GT(labels, 10u);
  }
}

TEST_F(MenuScene, ASensitivityChosenInALevelsPauseIsWhatTheMenuShowsOnTheWayBack) {
  Open();
  engine.LoadScene(1);
  Frame(3);
  ASSERT_EQ(engine.activeSceneIndex, 1);
  // Takes full paths because the HUD is outside /MenuCanvas, where At looks. The second argument
  // is the fraction of the control's width to press, so 0.75 on the slider lands three quarters
  // along.
  auto tapAt = [&](const char* path, float across) {
    Rect r = engine.Find(path)->GetComponent<RectTransform>()->GetScreenRect();
    ScriptedInput::Tap(0, {r.x + r.width * across, r.y + r.height / 2});
    Frame(2);
  };
  tapAt("/HUD/PauseButton", 0.5f);
  ASSERT_EQ(engine.time.timeScale, 0);
  tapAt("/HUD/PausePanel/Card/SensibilitySlider", 0.75f);
  float chosen = store.LoadFloat("Sensibility");
  EXPECT_GT(chosen, 0.6f);
  tapAt("/HUD/PausePanel/Card/MenuButton", 0.5f);
  // The return takes a number of frames that the test does not fix, so it polls for up to 30; the
  // assertion after the loop catches a load that never finishes.
  for (int i = 0; i < 30 && engine.activeSceneIndex != 0; ++i) Frame(1);
  ASSERT_EQ(engine.activeSceneIndex, 0);
  Frame(2);
  // The level was left while paused at scale 0, and the menu must not inherit the freeze.
  EXPECT_EQ(engine.time.timeScale, 1);
  EXPECT_FLOAT_EQ(Get<Slider>("OptionsPanel/SensibilitySlider")->value, chosen);
  Tap("MainPanel/OptionsButton");
  EXPECT_EQ(Label("OptionsPanel/SensibilityValue"), std::to_string(static_cast<int>(chosen * 100 + 0.5f)) + "%");
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"OptionsPanel"}) << "the menu works on the way back";
}

TEST_F(MenuScene, TheLoadingOverlaySpeaksTheChosenLanguageFromItsFirstFrameOnScreen) {
  // Loaded without Open, whose two frames would already be past the first one, the frame this
  // check is about.
  ASSERT_TRUE(engine.LoadSceneImmediately(0));
  GameObject* overlay = engine.Find("/Managers/Overlay");
  engine.Tick(kDt);
  EXPECT_FALSE(overlay->activeSelf()) << "hidden within the menu's first frame";
  Frame(1);
  Tap("MainPanel/OptionsButton");
  Tap("OptionsPanel/SpanishButton");  // chosen after the overlay's label first translated
  Tap("OptionsPanel/BackButton");
  Tap("MainPanel/PlayButton");
  Tap("LevelsPanel/Cards/Level1Button");
  std::string shown;
  // Looks before advancing, so the text is taken the first time the loop finds the overlay up. If
  // that does not happen in 60 passes, shown stays empty and the comparison fails.
  for (int i = 0; i < 60 && shown.empty(); ++i) {
    if (overlay->activeInHierarchy()) shown = engine.Find("/Managers/Overlay/Label")->GetComponent<Text>()->text;
    if (shown.empty()) Frame(1);
  }
  EXPECT_EQ(shown, "CARGANDO");
}

TEST_F(MenuScene, AStoredDifficultyOrLanguageOutOfRangeLeavesTheScenesPictureAndButtons) {
  store.SaveInt("Difficulty", 7);
  store.SaveInt("Language", 5);
  Open();
  auto* picture = Get<Image>("OptionsPanel/DifficultyImage");
  EXPECT_EQ(picture->sprite, Sprite::Load("UI/difficulty_medium_en")) << "as the scene has it";
  // The saved language matches neither button, so neither is disabled and the player can pick one
  // of them.
  EXPECT_TRUE(Get<Button>("OptionsPanel/EnglishButton")->interactable);
  EXPECT_TRUE(Get<Button>("OptionsPanel/SpanishButton")->interactable);
  Tap("MainPanel/OptionsButton");
  Tap("OptionsPanel/NextDifficulty");
  EXPECT_EQ(store.LoadInt("Difficulty", -1), 1) << "the shown index started at 0; a press saves a valid one";
  EXPECT_EQ(picture->sprite, Sprite::Load("UI/difficulty_medium_en")) << "no picture for an unknown language";
  Tap("OptionsPanel/EnglishButton");
  EXPECT_EQ(picture->sprite, Sprite::Load("UI/difficulty_medium_en"));
  // The index is 1, for which medium_en is right both before and after English is chosen; the step
  // down to 0 is what shows the picture following the index again.
  Tap("OptionsPanel/PreviousDifficulty");
  EXPECT_EQ(picture->sprite, Sprite::Load("UI/difficulty_easy_en"));
}
