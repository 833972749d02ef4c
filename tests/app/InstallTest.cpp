// The installed program: `cmake --install` lays it out in the GNU directories with its launcher
// entry and icon, and the program finds the content installed beside it wherever the tree is
// moved, never the build's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ProgramRunner.h"
#include "engine/content/Resources.h"

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;

using InstallTest = ScratchFolderTest;

TEST_F(InstallTest, AnInstalledTreeMovedElsewhereRunsOnItsOwnContent) {
  ProgramResult install = RunCommand(std::string(VELMORA_CMAKE_COMMAND) + " --install " + VELMORA_BINARY_DIR +
                                     " --prefix " + (dir / "first").string());
  ASSERT_EQ(install.code, 0) << install.out;
  fs::rename(dir / "first", dir / "moved");
  const fs::path prefix = dir / "moved";
  for (const char* rel : {"bin/velmora", "share/velmora/assets/scenes/00_menu.json",
                          "share/velmora/generated/audio/clips.txt", "share/velmora/generated/sprites/UI/crosshair.png",
                          "share/applications/velmora.desktop", "share/icons/hicolor/256x256/apps/velmora.png"})
    EXPECT_TRUE(fs::is_regular_file(prefix / rel)) << rel;
  std::ifstream entry(prefix / "share/applications/velmora.desktop");
  std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
  for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=velmora\n", "\nIcon=velmora\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  // Run from elsewhere with nothing in the environment pointing at content.
  const std::string run = "cd " + dir.string() + " && env -u VELMORA_ASSETS_DIR -u VELMORA_GENERATED_DIR " +
                          (prefix / "bin/velmora").string() + " --save-dir " + (dir / "save").string();
  ProgramResult won = RunCommand(run + " --headless --level 1 --autoplay --seed 1 --stats");
  EXPECT_EQ(won.code, 0) << won.out;
  EXPECT_NE(won.out.find("won"), std::string::npos) << won.out;

  // A fault put into the installed copy only is what the installed program reports: it reads
  // its own tree, not the build's.
  std::ofstream(prefix / "share/velmora/assets/prefabs/robot_bullet.json", std::ios::trunc) << "{";
  ProgramResult check = RunCommand(run + " --check-content");
  EXPECT_EQ(check.code, 1) << check.out;
  EXPECT_NE(check.out.find("prefabs/robot_bullet.json /: bad JSON"), std::string::npos) << check.out;
}

TEST_F(InstallTest, ContentIsFoundInTheInstalledLayoutFirstThenBesideOrAboveTheProgram) {
  auto make = [&](const fs::path& p) { fs::create_directories(p); };
  make(dir / "usr/bin");
  make(dir / "usr/share/velmora/assets/scenes");
  make(dir / "usr/bin/assets");  // a folder of that name without scenes is not content
  EXPECT_EQ(Resources::FindBesideProgram(dir / "usr/bin", "assets", "scenes"),
            (dir / "usr/share/velmora/assets").lexically_normal());
  make(dir / "copy/build/src/app");
  make(dir / "copy/build/generated/audio");
  EXPECT_EQ(Resources::FindBesideProgram(dir / "copy/build/src/app", "generated", "audio"), dir / "copy/build/generated");
  EXPECT_EQ(Resources::FindBesideProgram(dir / "copy/build/src/app", "assets", "scenes"), std::nullopt);
  EXPECT_EQ(Resources::FindBesideProgram({}, "assets", "scenes"), std::nullopt);
}
