// The menu as a player meets it: the level button loads level 1 behind the loading overlay.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Game.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderService.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "frontend/LevelLoader.h"

using namespace velmora;
namespace fs = std::filesystem;

TEST(MenuTest, LevelButtonLoadsLevelOneBehindTheOverlay) {
  fs::path dir = fs::temp_directory_path() / ("velmora-menu-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  CommandLine options;
  options.headless = true;
  options.saveDir = dir.string();
  {
    Engine e;
    StoreService::Install(e, dir.string());
    RenderService::Install(e);
    InstallGameServices(e, options);
    ASSERT_TRUE(e.LoadSceneImmediately(0)) << (e.log.lines().empty() ? "" : e.log.lines().back().text);
    for (int i = 0; i < 5; ++i) e.Tick(1 / 30.f);
    GameObject* button = e.Find("/MenuCanvas/Level1Button");
    GameObject* overlay = e.Find("/Managers/Overlay");
    ASSERT_TRUE(button && overlay);
    EXPECT_FALSE(overlay->activeSelf());
    ScriptedInput::Tap(0, button->GetComponent<RectTransform>()->GetScreenRect().center());
    bool overlaySeen = false;
    for (int i = 0; i < 60 && e.activeSceneIndex != 1; ++i) {
      e.Tick(1 / 30.f);
      overlaySeen |= overlay->activeInHierarchy();
    }
    EXPECT_EQ(e.activeSceneIndex, 1);
    EXPECT_TRUE(overlaySeen) << "the overlay shows while the level loads";
    for (int i = 0; i < 30; ++i) e.Tick(1 / 30.f);
    EXPECT_FALSE(overlay->activeInHierarchy()) << "and hides once it is done";
    EXPECT_NE(e.FindWithTag("Player"), nullptr);
    EXPECT_EQ(LevelLoader::instance, overlay->transform.parent()->gameObject->GetComponent<LevelLoader>());
    for (auto& line : e.log.lines()) EXPECT_NE(line.level, Log::Level::Error) << line.text;
  }
  fs::remove_all(dir);
}
