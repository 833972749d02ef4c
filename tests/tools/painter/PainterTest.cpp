/*
 * Runs the built painter program once and checks the files it leaves behind. The suite's set-up
 * fills a scratch folder and keeps the exit status; both tests require that status to be 0 before
 * they read the folder. One follows the manifest from listed name to PNG and judges size and
 * alpha, the other looks at the border data beside the sprites.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the painter into a scratch folder once for the whole suite.
class PainterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running side by side out of each other's folder;
    // clearing it first stops an earlier run's files from passing for fresh ones.
    out = fs::temp_directory_path() / ("velmora_painter_test_" + std::to_string(::getpid()));
    fs::remove_all(out);
    std::string cmd = std::string(VELMORA_BINARY_DIR) + "/tools/painter/velmora_painter " + out.string() + " > /dev/null";
    status = std::system(cmd.c_str());
  }
  static void TearDownTestSuite() { fs::remove_all(out); }
  static inline fs::path out;
  static inline int status = -1;
};

}  // namespace

TEST_F(PainterTest, EverySpriteListedIsAReadablePngWithShapeAndEdges) {
  ASSERT_EQ(status, 0);
  std::ifstream manifest(out / "sprites.txt");
  ASSERT_TRUE(manifest) << "no sprites.txt";
  std::set<std::string> listed;
  std::string line;
  while (std::getline(manifest, line)) {
    std::istringstream in(line);
    std::string path, size;
    in >> path >> size;
    listed.insert(path);
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels puts alpha at px[i * 4 + 3] whatever the PNG itself stores; n receives
    // the file's own count.
    unsigned char* px = stbi_load((out / (path + ".png")).c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << path;
    EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), size) << path;
    int opaque = 0, partial = 0;
    for (int i = 0; i < w * h; ++i) {
      unsigned char a = px[i * 4 + 3];
      opaque += a > 200;
      partial += a >= 8 && a <= 200;
    }
    stbi_image_free(px);
    // Alpha below 8 counts as nothing. A 128x128 sprite has 16384 pixels, so more than 327 must be
    // painted.
    EXPECT_GT(opaque + partial, w * h / 50) << path << " is nearly empty";
    EXPECT_GT(partial, 0) << path << " has hard, aliased edges";
  }
  // The sprites the HUD and the menus are built from.
  for (const char* needed : {"UI/health_heart", "UI/health_bar", "UI/ammo_bar", "UI/progress_frame", "UI/progress_fill",
                             "UI/shoot_button", "UI/reload_button", "UI/crosshair", "UI/panel", "UI/button",
                             "UI/icon_pause", "UI/icon_play", "UI/icon_music_on", "UI/icon_music_off",
                             "UI/icon_sound_on", "UI/icon_sound_off", "UI/icon_settings", "UI/icon_trophy",
                             "UI/icon_leaderboard", "UI/icon_lock", "UI/icon_star", "UI/flag_en", "UI/flag_es",
                             "UI/spinner", "UI/logo", "UI/difficulty_easy_en", "UI/difficulty_hard_es"})
    EXPECT_TRUE(listed.count(needed)) << needed;
}

TEST_F(PainterTest, SlicedSpritesCarryTheirBorderAndOthersDoNot) {
  ASSERT_EQ(status, 0);
  std::ifstream panel(out / "UI/panel.json");
  ASSERT_TRUE(panel);
  std::stringstream text;
  text << panel.rdbuf();
  // The match is on raw text, so spacing counts as well as the values.
  EXPECT_NE(text.str().find("\"border\": [40, 40, 40, 40]"), std::string::npos) << text.str();
  EXPECT_FALSE(fs::exists(out / "UI/crosshair.json"));
}
