// The focus ring drawn through the real window: the menu walked with the d-pad shows an amber
// ring round the focused control and nowhere else. Skipped where no display can be opened;
// under Xvfb it leaves <build>/focus-ring.png.
#include <gtest/gtest.h>

#include "ProgramRunner.h"
#include "app/Game.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderService.h"
#include "engine/store/StoreService.h"
#include "engine/ui/EventSystemService.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "save/SavedDataManager.h"

using namespace velmora;

namespace {
EngineOptions Windowed() {
  EngineOptions o;
  o.headless = false;
  return o;
}
using WindowedFocus = velmora::test::ScratchFolderTest;
}  // namespace

TEST_F(WindowedFocus, TheMenuWalkedWithThePadShowsTheRingRoundTheFocusedControl) {
  Engine e{Windowed()};
  RenderService* render = RenderService::Install(e);
  if (!render) GTEST_SKIP() << "no display: " << RenderService::LastError();
  CommandLine options;
  options.saveDir = dir.string();
  options.offline = true;
  StoreService::Install(e, dir.string());
  InstallGameServices(e, options);
  ASSERT_TRUE(e.LoadSceneImmediately(0));
  for (int i = 0; i < 40; ++i) e.Tick(1 / 30.f);
  FocusNavigator& focus = e.GetService<EventSystemService>()->focus();
  for (int step = 0; step < 2; ++step) {
    ScriptedInput::PressPadButton(InputEvent::PAD_BUTTON::dpad_down);
    for (int i = 0; i < 3; ++i) e.Tick(1 / 30.f);
  }
  ASSERT_TRUE(focus.ringShown());
  Rect r = focus.focused()->GetComponent<RectTransform>()->GetScreenRect();
  const std::string path = std::string(VELMORA_BINARY_DIR) + "/focus-ring.png";
  ASSERT_TRUE(render->SaveScreenshot(path));
  ImageRgba img;
  std::string error;
  ASSERT_TRUE(LoadPng(path, img, error)) << error;
  auto amber = [&](float x, float y) {
    int px = std::clamp(static_cast<int>(x), 0, img.width - 1);
    int py = std::clamp(img.height - 1 - static_cast<int>(y), 0, img.height - 1);
    const uint8_t* p = &img.pixels[(static_cast<size_t>(py) * static_cast<size_t>(img.width) + static_cast<size_t>(px)) * 4];
    return p[0] > 200 && p[1] > 150 && p[1] < 230 && p[2] < 110;
  };
  // Just outside the control's middle of each edge; the ring sits 8 pixels out.
  float mx = r.x + r.width / 2, my = r.y + r.height / 2;
  EXPECT_TRUE(amber(mx, r.y + r.height + 8)) << "top";
  EXPECT_TRUE(amber(mx, r.y - 8)) << "bottom";
  EXPECT_TRUE(amber(r.x - 8, my)) << "left";
  EXPECT_TRUE(amber(r.x + r.width + 8, my)) << "right";
  ScriptedInput::Clear();
  SavedDataManager::dataManagerInstance = nullptr;
}
