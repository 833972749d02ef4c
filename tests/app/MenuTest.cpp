// The menu as a player meets it: level 1's card loads the level behind the loading overlay;
// a win there unlocks the next card (once its level is built); and the bot, started without a
// level, walks in through the menu, wins, and goes on as a player would.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramRunner.h"
#include "app/Game.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderService.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "frontend/LevelLoader.h"
#include "save/SaveKeys.h"
#include "save/SavedDataManager.h"

using namespace velmora;
using velmora::test::RunVelmora;
namespace fs = std::filesystem;

namespace {

// Moves on by one character after a hit, so overlapping matches count: "aa" is found twice in
// "aaa", where CountOf, which skips the whole match, finds it once.
size_t Occurrences(const std::string& text, const std::string& line) {
  size_t n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

// Opens the menu inside the test process, while RunVelmora plays levels in a separate one; the
// save folder, dir, is all that carries a win from one to the other.
class MenuTest : public velmora::test::ScratchFolderTest {
 protected:
  // The menu in this process, on the test's save folder, with the program's services.
  void OpenMenu(Engine& e) {
    CommandLine options;
    options.headless = true;
    options.saveDir = dir.string();
    // The services go in before scene 0 loads, so they are already there for whatever the scene
    // starts.
    StoreService::Install(e, dir.string());
    RenderService::Install(e);
    InstallGameServices(e, options);
    ASSERT_TRUE(e.LoadSceneImmediately(0)) << (e.log.lines().empty() ? "" : e.log.lines().back().text);
    for (int i = 0; i < 5; ++i) e.Tick(1 / 30.f);
  }
  // Goes through scripted input at the centre of the object's rectangle instead of calling the
  // button, and requires the object to be active in the hierarchy, so a card in a closed panel
  // fails here. The two ticks give the tap frames to take effect.
  void Tap(Engine& e, const char* path) {
    GameObject* go = e.Find(path);
    ASSERT_TRUE(go && go->activeInHierarchy()) << path;
    ScriptedInput::Tap(0, go->GetComponent<RectTransform>()->GetScreenRect().center());
    for (int i = 0; i < 2; ++i) e.Tick(1 / 30.f);
  }
  // The tests' engines are locals and gone by now, but the manager pointer and the scripted input
  // are static and would reach into the next test.
  void TearDown() override {
    SavedDataManager::dataManagerInstance = nullptr;
    ScriptedInput::Clear();
    ScratchFolderTest::TearDown();
  }
};

}  // namespace

TEST_F(MenuTest, LevelOnesCardLoadsTheLevelBehindTheOverlay) {
  Engine e;
  OpenMenu(e);
  GameObject* overlay = e.Find("/Managers/Overlay");
  ASSERT_TRUE(overlay);
  EXPECT_FALSE(overlay->activeSelf());
  // Play comes first because Tap refuses a card whose panel is not showing.
  Tap(e, "/MenuCanvas/MainPanel/PlayButton");
  Tap(e, "/MenuCanvas/LevelsPanel/Cards/Level1Button");
  bool overlaySeen = false;
  // Waits at most 60 ticks, two seconds of game time, and gathers the overlay's state on each one,
  // since a single look could miss it.
  for (int i = 0; i < 60 && e.activeSceneIndex != 1; ++i) {
    e.Tick(1 / 30.f);
    overlaySeen |= overlay->activeInHierarchy();
  }
  EXPECT_EQ(e.activeSceneIndex, 1);
  EXPECT_TRUE(overlaySeen) << "the overlay shows while the level loads";
  for (int i = 0; i < 30; ++i) e.Tick(1 / 30.f);
  EXPECT_FALSE(overlay->activeInHierarchy()) << "and hides once it is done";
  EXPECT_NE(e.FindWithTag("Player"), nullptr);
  // The overlay's parent is the menu's Managers object, so this shows that it outlived the scene
  // change and is still the loader in use.
  EXPECT_EQ(LevelLoader::instance, overlay->transform.parent()->gameObject->GetComponent<LevelLoader>());
  for (auto& line : e.log.lines()) EXPECT_NE(line.level, Log::Level::Error) << line.text;
}

TEST_F(MenuTest, AfterLevelOneIsWonTheMenuOpensLevelTwosCardOnceTheLevelIsBuilt) {
  auto run = RunVelmora("--headless --level 1 --autoplay --seconds 200 --save-dir " + dir.string());
  ASSERT_EQ(run.code, 0) << run.out;
  Engine e;
  OpenMenu(e);
  auto* card = e.Find("/MenuCanvas/LevelsPanel/Cards/Level2Button")->GetComponent<Button>();
  // Compared with HasScene instead of true, so the test holds whether or not level 2 has a scene.
  EXPECT_EQ(card->interactable, e.HasScene(2));
  EXPECT_FALSE(e.Find("/MenuCanvas/LevelsPanel/Cards/Level3Button")->GetComponent<Button>()->interactable);
}

TEST_F(MenuTest, TheBotWithoutALevelGoesInThroughTheMenuWinsAndGoesOnAsAPlayerWould) {
  auto run = RunVelmora("--headless --autoplay --seconds 150 --save-dir " + dir.string());
  EXPECT_EQ(run.code, 0) << "out of seconds is the end of a run from the menu";
  EXPECT_GE(Occurrences(run.out, "Finished level 1!"), 1u) << run.out;
  // Each visit to a level hides the banner the menu showed, once: a visit that is won, or lost
  // and retried, or the one the run ends in.
  size_t visits = Occurrences(run.out, "Finished level ") + Occurrences(run.out, "Ended game or entered in a loop") + 1;
  size_t hidden = Occurrences(run.out, "Disable banner");
  EXPECT_GE(hidden, 1u);
  // With two wins and one loss, visits is 2 + 1 + 1 = 4, so up to four banner lines pass.
  EXPECT_LE(hidden, visits) << "written once a level, not every frame";
  std::string save = RunVelmora("--print-save --save-dir " + dir.string()).out;
  EXPECT_NE(save.find("unlocked_level0\tbool\ttrue"), std::string::npos) << save;
}

TEST_F(MenuTest, AfterEachWinTheMenuOpensTheCardsTheSaveHasUnlockedAndNoMore) {
  int levels = 0;
  {
    Engine e;
    OpenMenu(e);
    while (levels < 5 && e.HasScene(levels + 1)) ++levels;
    // TearDown runs only after the whole test, so the pointer is cleared here by hand before
    // another engine opens the menu.
    SavedDataManager::dataManagerInstance = nullptr;
  }
  // The wins build up in one save folder, so each pass depends on those before it.
  for (int won = 1; won <= levels; ++won) {
    SCOPED_TRACE("level " + std::to_string(won) + " won");
    auto run = RunVelmora("--headless --autoplay --frames 9000 --seed 1 --level " + std::to_string(won) +
                          " --save-dir " + dir.string());
    ASSERT_EQ(run.code, 0) << run.out;
    Engine e;
    OpenMenu(e);
    Store* store = e.GetService<Store>();
    ASSERT_TRUE(store);
    for (int card = 2; card <= 5; ++card) {
      auto* button = e.Find("/MenuCanvas/LevelsPanel/Cards/Level" + std::to_string(card) + "Button")->GetComponent<Button>();
      // Keys count from 0 for card 2. After level 2 is won, unlocked_level0 and unlocked_level1
      // are true (cards 2 and 3, up to won + 1), and cards 4 and 5 stay false.
      const bool saved = store->LoadBool(SaveKeys::unlocked_level(card - 2));
      EXPECT_EQ(saved, card <= won + 1) << "card " << card << " in the save";
      // A card can be unlocked in the save and still be closed in the menu, when its level has no
      // scene.
      EXPECT_EQ(button->interactable, saved && e.HasScene(card)) << "card " << card << " in the menu";
    }
    SavedDataManager::dataManagerInstance = nullptr;
  }
}
