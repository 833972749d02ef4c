// The program as a player or script runs it: first run, later runs, exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sqlite3.h>
#include <sys/stat.h>

#include "ProgramRunner.h"

namespace fs = std::filesystem;
using velmora::test::ProgramResult;
using velmora::test::RunVelmora;
using velmora::test::ScratchFolderTest;

namespace {
// Runs the velmora program from outside through RunVelmora and judges it by its exit code, its
// printed text and the files it leaves behind. Runs within one test share state through the folder
// passed as --save-dir, so their order matters: an early run creates the save that a later run or
// --print-save reads. Tests that need broken content copy the shipped assets into the scratch
// folder, spoil the copy and point VELMORA_ASSETS_DIR at it, which leaves the source tree
// untouched. Exit codes expected here are 0 for success, 1 for content, a save or a request that
// failed, and 2 for a bad flag.
class ProgramTest : public ScratchFolderTest {};
}  // namespace

TEST_F(ProgramTest, FirstRunCreatesSettingsInOrderAndLaterRunsDoNot) {
  ProgramResult first = RunVelmora("--headless --frames 5 --save-dir " + dir.string());
  ASSERT_EQ(first.code, 0) << first.out;
  size_t at = 0;
  for (const char* line : {"Creating music data...", "Creating sfx data...", "Creating sensibility data...",
                           "Creating difficulty data...", "Creating language data..."}) {
    // The search starts at the previous match rather than at 0, so a message printed too early is
    // not found and the order is checked along with the presence.
    size_t found = first.out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " in order, in:\n" << first.out;
    at = found;
  }
  ProgramResult second = RunVelmora("--headless --frames 5 --save-dir " + dir.string());
  ASSERT_EQ(second.code, 0) << second.out;
  // The first run stored all five settings, so a second run on the same folder has nothing left to
  // create.
  EXPECT_EQ(second.out.find("Creating"), std::string::npos) << second.out;

  ProgramResult print = RunVelmora("--print-save --save-dir " + dir.string());
  EXPECT_EQ(print.code, 0);
  // The whole text is compared, so a new or renamed key fails here too. Lines are key, type and
  // value split by tabs, in byte order: capitals sort before small letters, which puts
  // global_score after SfxOn.
  EXPECT_EQ(print.out,
            "Difficulty\tint\t1\nLanguage\tint\t0\nMusicOn\tbool\ttrue\nSensibility\tfloat\t0.125\n"
            "SfxOn\tbool\ttrue\nglobal_score\tint\t0\n"
            // The menu's first frame stores every lockable level as locked.
            "unlocked_level0\tbool\tfalse\nunlocked_level1\tbool\tfalse\nunlocked_level2\tbool\tfalse\n"
            "unlocked_level3\tbool\tfalse\n");
}

TEST_F(ProgramTest, DifficultyFlagIsSavedBeforeTheMenuLoads) {
  ProgramResult r = RunVelmora("--headless --frames 2 --difficulty easy --save-dir " + dir.string());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("Creating difficulty data..."), std::string::npos) << "the flag already saved it";
  // Easy is stored as 0, while a first run without the flag stores 1, so finding 0 shows that the
  // flag's value survived the menu loading.
  EXPECT_NE(RunVelmora("--print-save --save-dir " + dir.string()).out.find("Difficulty\tint\t0\n"), std::string::npos);
}

TEST_F(ProgramTest, DamagedSaveIsSetAsideAndTheGameStillRuns) {
  { std::FILE* f = std::fopen((dir / "velmora.db").c_str(), "wb"); std::fputs("not a database at all", f); std::fclose(f); }
  ProgramResult r = RunVelmora("--headless --frames 3 --save-dir " + dir.string());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("warning: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Creating music data..."), std::string::npos);
  int setAside = 0;
  // Only the file name is searched, not the full path, so a scratch folder that happened to have
  // "damaged" in its own path would not be counted.
  for (auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find("damaged") != std::string::npos) ++setAside;
  EXPECT_EQ(setAside, 1);
}

TEST_F(ProgramTest, BadFlagsExitWithCodeTwoAndOneLine) {
  // The cases differ in kind: an unknown flag, values that are refused, and --seconds with its
  // value left out.
  for (const char* args : {"--frobnicate", "--level 9", "--difficulty impossible", "--seconds", "--autoplay --bot-skill novice"}) {
    ProgramResult r = RunVelmora(args);
    EXPECT_EQ(r.code, 2) << args;
    // Counting newlines pins the message to a single finished line; a usage text printed after the
    // error would fail.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
  EXPECT_EQ(RunVelmora("--version").code, 0);
  EXPECT_NE(RunVelmora("--help").out.find("--check-content"), std::string::npos);
}

TEST_F(ProgramTest, CheckContentPassesOnTheShippedAssets) {
  ProgramResult r = RunVelmora("--check-content");
  EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(ProgramTest, CheckContentReportsEveryKindOfBadFileAndNoMachinePath) {
  // A copy of the shipped assets with a number no double holds in one file of each kind.
  fs::path assets = dir / "assets";
  fs::copy(fs::path(VELMORA_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  // Puts an extra member right after the first match of from. With "{" the root object then opens
  // as { "$x": 1e400, and its own members follow, so the number is the only thing wrong. The file
  // is read completely before it is truncated for writing.
  auto spoil = [&](const std::string& rel, const std::string& from) {
    fs::path file = assets / rel;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = text.find(from);
    // A fatal assertion inside a lambda leaves only the lambda; the test itself goes on to the
    // next file.
    ASSERT_NE(at, std::string::npos) << rel;
    text.replace(at, from.size(), from + " \"$x\": 1e400,");
    std::ofstream(file, std::ios::trunc) << text;
  };
  const std::string files[] = {"scenes/01_level1.json", "prefabs/robot_bullet.json", "animators/door.json",
                               "sequences/mutant_arrival.json", "services.json"};
  for (const std::string& rel : files) spoil(rel, "{");
  ProgramResult r = RunVelmora("--check-content", "VELMORA_ASSETS_DIR=" + assets.string());
  EXPECT_EQ(r.code, 1) << r.out;
  // The lone "/" after the file name is the document's root: a file that fails to parse has no
  // deeper place to report.
  for (const std::string& rel : files) EXPECT_NE(r.out.find(rel + " /: bad JSON"), std::string::npos) << rel << "\n" << r.out;
  // Messages must name files relative to the assets folder. The scratch path is part of the folder
  // handed over, so it would show up here if a full path were printed.
  EXPECT_EQ(r.out.find(dir.string()), std::string::npos) << r.out;

  // The game meets the same fault as one error line, not an abort.
  ProgramResult game = RunVelmora("--headless --frames 3 --save-dir " + (dir / "save").string(),
                                  "VELMORA_ASSETS_DIR=" + assets.string());
  // 134 is 128 + 6, the way a shell reports a process ended by SIGABRT.
  EXPECT_NE(game.code, 134) << game.out;

  fs::remove_all(assets / "scenes");
  r = RunVelmora("--check-content", "VELMORA_ASSETS_DIR=" + assets.string());
  // The other four spoiled files are still there and give exit code 1 by themselves, so the
  // message checked next is what proves the missing scenes are noticed.
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("no menu scene"), std::string::npos) << r.out;
}

TEST_F(ProgramTest, ALookSensitivityStoredAsNanIsReplacedAndLevelOneCanBeWon) {
  const std::string save = (dir / "save").string();
  // This run creates the database; without it there would be no Sensibility row for the UPDATE to
  // change.
  ASSERT_EQ(RunVelmora("--headless --frames 2 --save-dir " + save).code, 0);
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((save + "/velmora.db").c_str(), &raw), SQLITE_OK);
  // SQLite turns a NaN into NULL when it is stored, so writing NULL gives the row the state a
  // saved NaN would have.
  ASSERT_EQ(sqlite3_exec(raw, "UPDATE entries SET value = NULL WHERE key = 'Sensibility'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  // The fixed seed and difficulty keep the played run the same from one test run to the next.
  ProgramResult r = RunVelmora("--headless --autoplay --level 1 --seed 3 --difficulty easy --stats --save-dir " + save);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\"Sensibility\" is unreadable"), std::string::npos) << r.out;
  // The replacement is written back to the save and not just used in memory: 0.125 is the same
  // value a first run stores.
  EXPECT_NE(RunVelmora("--print-save --save-dir " + save).out.find("Sensibility\tfloat\t0.125\n"), std::string::npos);
}

TEST_F(ProgramTest, PrintSaveOnlyLooks) {
  // No save yet: nothing printed, nothing made.
  ProgramResult r = RunVelmora("--print-save --save-dir " + (dir / "none").string());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out, "");
  // Looking must not create the folder either, otherwise a later run would find traces of a save
  // nobody made.
  EXPECT_FALSE(fs::exists(dir / "none"));
  // A damaged save is reported and left for the game to set aside.
  std::ofstream(dir / "velmora.db") << std::string(4096, 'x');
  r = RunVelmora("--print-save --save-dir " + dir.string());
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("left as it is"), std::string::npos) << r.out;
  // The one entry is velmora.db itself; a copy set aside or a fresh database beside it would raise
  // the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "nothing set aside";
}

TEST_F(ProgramTest, ANewSaveFolderIsThePlayersAlone) {
  fs::path xdg = dir / "xdg";
  ::umask(022);
  // Under umask 022 a plain create would give folders 0755 and files 0644, so the stricter modes
  // below can only come from the program. The child process inherits the umask, and with no
  // --save-dir the data folder comes from XDG_DATA_HOME.
  ASSERT_EQ(RunVelmora("--headless --frames 1", "XDG_DATA_HOME=" + xdg.string()).code, 0);
  // Neither folder exists beforehand, so the parent made along the way must be as private as the
  // save folder: 0700 for both.
  for (const fs::path& made : {xdg, xdg / "velmora"})
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  EXPECT_EQ(fs::status(xdg / "velmora/velmora.db").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ProgramTest, ARunThatCannotMakeWhatWasAskedForExitsWithOneLine) {
  // A level that does not build.
  fs::path assets = dir / "assets";
  fs::copy(fs::path(VELMORA_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  // The misspelt key is the only fault. Its place is reported as a path through the JSON: key
  // objects, element 0, key nmae.
  std::ofstream(assets / "scenes/01_level1.json", std::ios::trunc) << R"({ "objects": [ { "nmae": "Typo" } ] })";
  ProgramResult r = RunVelmora("--headless --level 1 --frames 5 --save-dir " + (dir / "save").string(),
                               "VELMORA_ASSETS_DIR=" + assets.string());
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("scenes/01_level1.json /objects/0/nmae: unknown object key"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("velmora: level 1 could not be loaded"), std::string::npos) << r.out;

  // A screenshot that cannot be written.
  r = RunVelmora("--headless --frames 2 --screenshot " + (dir / "shot.png").string() + " --save-dir " +
                 (dir / "save").string());
  // The target folder exists, so it is the headless run that leaves no picture, and that must
  // count as a failure rather than pass quietly.
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("no screenshot was written"), std::string::npos) << r.out;
}

TEST_F(ProgramTest, BakedNavmeshesAreCheckedAndALevelWithoutACurrentOneStillPlays) {
  // A copy of the shipped assets, baked by the build; then one obstacle moved a quarter metre.
  fs::path assets = dir / "assets";
  fs::copy(fs::path(VELMORA_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  const std::string env = "VELMORA_ASSETS_DIR=" + assets.string();
  // The same arguments serve all three states of the navmesh (current, outdated, absent), so
  // differences in the output come from the assets alone.
  const std::string level1 = "--headless --level 1 --frames 40 --save-dir " + (dir / "save").string();
  ASSERT_TRUE(fs::exists(assets / "scenes/01_level1.navmesh")) << "the build bakes every level";
  ProgramResult r = RunVelmora("--check-content", env);
  // The untouched copy must pass first; otherwise the failures expected later could have another
  // cause.
  ASSERT_EQ(r.code, 0) << r.out;
  r = RunVelmora(level1, env);
  EXPECT_NE(r.out.find("NavMesh loaded baked"), std::string::npos) << r.out;

  bool moved = false;
  for (const auto& entry : fs::recursive_directory_iterator(assets / "prefabs")) {
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string obstacle = "{\"type\": \"NavMeshObstacle\"}";
    // Matches only an obstacle written with no other fields, in exactly this spacing, so the
    // replacement never has to merge with an existing center.
    size_t at = text.find(obstacle);
    if (at == std::string::npos) continue;
    text.replace(at, obstacle.size(), "{\"type\": \"NavMeshObstacle\", \"center\": [0.25, 0, 0]}");
    std::ofstream(entry.path(), std::ios::trunc) << text;
    // One moved obstacle is enough to make the bake outdated, so the loop stops at the first
    // match.
    moved = true;
    break;
  }
  ASSERT_TRUE(moved) << "no plain NavMeshObstacle in the prefabs to move";
  r = RunVelmora("--check-content", env);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("scenes/01_level1.navmesh /: baked from other geometry than scenes/01_level1.json"),
            std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(dir.string()), std::string::npos) << "no machine path:\n" << r.out;
  r = RunVelmora(level1, env);
  // An outdated bake fails the content check but not the game, which builds the mesh itself and
  // plays on.
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("01_level1.navmesh is not used (baked from other geometry); building the mesh instead"),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("NavMesh built"), std::string::npos) << r.out;

  fs::remove(assets / "scenes/01_level1.navmesh");
  r = RunVelmora("--check-content", env);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("scenes/01_level1.navmesh /: the level's navmesh is not baked"), std::string::npos) << r.out;
  r = RunVelmora(level1, env);
  EXPECT_EQ(r.code, 0) << r.out;
  // An absent file and an outdated one are told apart: both lead to a built mesh, but only the
  // outdated one is worth a warning.
  EXPECT_EQ(r.out.find("01_level1.navmesh is not used"), std::string::npos) << "no file, no warning:\n" << r.out;
  EXPECT_NE(r.out.find("NavMesh built"), std::string::npos) << r.out;
}

namespace {
// A fixture type of its own gives the windowed test a separate suite name, by which a runner can
// select it or treat it differently.
class WindowedProgram : public ScratchFolderTest {};
}  // namespace

TEST_F(WindowedProgram, AWindowedRunWritesItsScreenshotOrSaysWhyAndUnderTheSanitizersLeaksNothing) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  // The test runner turns the leak checker off for windowed suites; the program is checked
  // with it on (the system's D-Bus library is in tools/lsan.supp, the GL driver stays loaded).
  const std::string env = std::getenv("ASAN_OPTIONS") ? "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1" : "";
  // The leading space matters, because this text is appended directly after the screenshot path.
  const std::string save = " --save-dir " + (dir / "save").string();
  ProgramResult r = RunVelmora("--frames 5 --screenshot " + (dir / "shot.png").string() + save, env);
  // With the leak checker on, a leak found at exit also makes the code non-zero, so this check
  // covers leaks as well.
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(fs::exists(dir / "shot.png")) << r.out;
  // The parent folders do not exist, so the window opens and draws but the file cannot be written.
  r = RunVelmora("--frames 5 --screenshot " + (dir / "no/such/folder/shot.png").string() + save, env);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("velmora: could not write the screenshot"), std::string::npos) << r.out;
}
