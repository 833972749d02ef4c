// The advert, the banner and the games service's screens drawn in a real window; skipped
// where no display can be opened (CI). Under Xvfb it leaves its screenshots at
// <build>/platform-*.png to look at.
#include <gtest/gtest.h>

#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/LocalGamesService.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"
#include "PlatformFixture.h"

using namespace velmora;

namespace {

struct Rgb {
  int r, g, b;
};

// A function, because the fixture builds its engine in a member initializer and needs finished
// options there.
EngineOptions Windowed() {
  EngineOptions options;
  options.headless = false;
  return options;
}

class WindowedOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    render = RenderService::Install(engine);
    // GTEST_SKIP returns from SetUp at once, and gtest then does not run the test body. That is
    // why ads and games may stay null here without being dereferenced later.
    if (!render) GTEST_SKIP() << "no display: " << RenderService::LastError();
    ads = LocalAdNetwork::Install(engine, {false, "", false});
    games = LocalGamesService::Install(engine, {false, "", false});
  }
  // Ticks one frame first, so that state changed since the last tick is drawn, then saves the
  // screen and reads the file back. The picture therefore passes through the PNG writer and
  // reader, and each name needs to differ or a later shot replaces an earlier one.
  ImageRgba Shot(const std::string& name) {
    engine.Tick(kDt);
    ImageRgba image;
    std::string path = std::string(VELMORA_BINARY_DIR) + "/platform-" + name + ".png", error;
    EXPECT_TRUE(render->SaveScreenshot(path));
    EXPECT_TRUE(LoadPng(path, image, error)) << error;
    return image;
  }
  // A pixel by overlay coordinates (from the top-left).
  static Rgb At(const ImageRgba& img, float x, float y) {
    // Clamping lets callers pass a coordinate on the far edge: x equal to the width reads the last
    // column.
    int px = std::clamp(static_cast<int>(x), 0, img.width - 1), py = std::clamp(static_cast<int>(y), 0, img.height - 1);
    // Four bytes per pixel, rows from the top. In an image 1280 wide, (5, 5) starts at byte (5 *
    // 1280 + 5) * 4 = 25620.
    const uint8_t* p = &img.pixels[(static_cast<size_t>(py) * static_cast<size_t>(img.width) + static_cast<size_t>(px)) * 4];
    return {p[0], p[1], p[2]};
  }
  // Compares channels with each other instead of with one exact colour, so shades of green pass
  // while grey and white, with equal channels, do not.
  static bool Greenish(Rgb c) { return c.g > c.r + 20 && c.g > c.b + 10; }
  // How many pixels of a rectangle are the test-mode yellow.
  static int Yellow(const ImageRgba& img, const OverlayRect& r) {
    int n = 0;
    // Both loops leave out the far edge, so rectangles that touch do not count a shared row or
    // column twice.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        Rgb c = At(img, static_cast<float>(x), static_cast<float>(y));
        n += c.r > 200 && c.g > 170 && c.b < 90 ? 1 : 0;
      }
    return n;
  }

  Engine engine{Windowed()};
  RenderService* render = nullptr;
  LocalAdNetwork* ads = nullptr;
  LocalGamesService* games = nullptr;
};

}  // namespace

TEST_F(WindowedOverlay, TheAdvertCoversTheScreenWithItsButtonsAndTestMode) {
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  ads->Initialize("4173926", true);
  RunFor(engine, LocalAdNetwork::LOAD_SECONDS);
  ads->ShowBanner("MainScreenBanner");
  ImageRgba banner = Shot("banner");
  // Overlay y grows downwards, so h - 5 is five pixels above the bottom edge. The check at
  // mid-height then shows that the banner is a strip and does not fill the screen.
  EXPECT_TRUE(Greenish(At(banner, w * 0.5f, h - 5))) << "the strip at the bottom";
  EXPECT_FALSE(Greenish(At(banner, w * 0.5f, h * 0.5f)));
  EXPECT_GT(Yellow(banner, ads->CurrentLayout().banner), 20) << "TEST MODE on the banner";

  ads->Show("video");
  // The extra 0.2 seconds takes the clock clearly past the moment the skip button is due, so
  // rounding in the ticks cannot decide the result.
  RunFor(engine, LocalAdNetwork::SKIP_AFTER_SECONDS + 0.2);
  ImageRgba video = Shot("video");
  EXPECT_TRUE(Greenish(At(video, w * 0.1f, h * 0.5f))) << "the advert fills the screen";
  EXPECT_GT(Yellow(video, {w * 0.3f, 0, w * 0.4f, h * 0.1f}), 50) << "TEST MODE at the top";
  OverlayRect skip = ads->CurrentLayout().skip;
  // Sampled a tenth in from the left edge, away from the middle of the button. A sum under 150
  // means the three channels average below 50 out of 255.
  Rgb face = At(video, skip.x + skip.width * 0.1f, skip.y + skip.height * 0.5f);
  EXPECT_LT(face.r + face.g + face.b, 150) << "the skip button's dark face";
  ASSERT_TRUE(ads->PressSkip());
  engine.Tick(kDt);

  // Another load time passes after the skip before the next advert is shown.
  RunFor(engine, LocalAdNetwork::LOAD_SECONDS);
  ads->Show("rewardedVideo");
  RunFor(engine, LocalAdNetwork::ADVERT_SECONDS + 0.2);
  // Only the file is wanted here, so the returned image is dropped.
  Shot("rewarded-end");
  EXPECT_TRUE(ads->CanClose());
}

TEST_F(WindowedOverlay, TheGamesServiceScreensCoverTheGame) {
  games->Initialize(GamesServiceConfig{});
  games->Activate();
  games->Authenticate({});
  // Signing in takes time, so the reports below wait until SIGN_IN_SECONDS have run. They in turn
  // get REPORT_SECONDS before a screen is opened.
  RunFor(engine, LocalGamesService::SIGN_IN_SECONDS);
  games->ReportProgress("CgkIu7qW5ZQdEAIQBQ", 100.0, {});
  games->ReportProgress("CgkIu7qW5ZQdEAIQAg", 40.0, {});
  games->ReportScore(1870, "CgkIu7qW5ZQdEAIQBw", {});
  RunFor(engine, LocalGamesService::REPORT_SECONDS);
  games->ShowAchievementsUI();
  ImageRgba achievements = Shot("achievements");
  Rgb corner = At(achievements, 5, 5);
  EXPECT_LT(corner.r, 60);
  EXPECT_LT(corner.b, 80) << "the screen's dark backdrop";
  games->ShowLeaderboardUI();
  Shot("leaderboard");
}
