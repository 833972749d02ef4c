#pragma once
// Runs the velmora program as a player or a script would, for the tests of the whole program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace velmora::test {

struct ProgramResult {
  int code = -1;
  std::string out;  // stdout and stderr together
};

// Runs a shell command line, stderr with stdout.
inline ProgramResult RunCommand(const std::string& commandLine) {
  std::string cmd = commandLine + " 2>&1";
  ProgramResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs the program with `args`; `env` goes before it on the shell's command line.
inline ProgramResult RunVelmora(const std::string& args, const std::string& env = "") {
  return RunCommand(env + " " + std::string(VELMORA_BINARY_DIR) + "/src/app/velmora " + args);
}

// How many times `line` stands in `out`.
inline size_t CountOf(const std::string& out, const std::string& line) {
  size_t n = 0;
  for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + line.size())) ++n;
  return n;
}

// One bot run of the whole-program tables: a difficulty and a seed.
struct BotCase {
  std::string difficulty;
  int seed;
};

// Every difficulty with seeds 1 to 5, played three at a time (the machine is shared); each
// result is checked, under a trace naming its case, after its exit code is asserted to be 0.
inline void PlayEveryDifficultyAndSeed(const std::function<ProgramResult(const BotCase&)>& play,
                                       const std::function<void(const BotCase&, const ProgramResult&)>& check) {
  std::vector<BotCase> cases;
  for (const char* difficulty : {"easy", "medium", "hard"})
    for (int seed = 1; seed <= 5; ++seed) cases.push_back({difficulty, seed});
  for (size_t first = 0; first < cases.size(); first += 3) {
    std::vector<std::future<ProgramResult>> runs;
    for (size_t i = first; i < first + 3 && i < cases.size(); ++i)
      runs.push_back(std::async(std::launch::async, play, cases[i]));
    for (size_t i = 0; i < runs.size(); ++i) {
      const BotCase& c = cases[first + i];
      SCOPED_TRACE(c.difficulty + " seed " + std::to_string(c.seed));
      ProgramResult r = runs[i].get();
      ASSERT_EQ(r.code, 0) << r.out;
      check(c, r);
    }
  }
}

// One level played by the bot through the program on every difficulty with seeds 1 to 5
// (PlayEveryDifficultyAndSeed), each run with a save folder of its own under `dir`, which its
// check is given. `frames` caps each run (0: no cap), so a bot that stops winning fails
// rather than rides on.
inline void PlayLevelOnEveryDifficultyAndSeed(
    const std::filesystem::path& dir, int level, int frames,
    const std::function<void(const BotCase&, const ProgramResult&, const std::filesystem::path& save)>& check) {
  auto saveOf = [&](const BotCase& c) { return dir / (std::to_string(level) + c.difficulty + std::to_string(c.seed)); };
  auto play = [&](const BotCase& c) {
    std::filesystem::create_directories(saveOf(c));
    const std::string cap = frames > 0 ? " --frames " + std::to_string(frames) : "";
    return RunVelmora("--headless --level " + std::to_string(level) + " --autoplay --stats" + cap + " --seed " +
                      std::to_string(c.seed) + " --difficulty " + c.difficulty + " --save-dir " + saveOf(c).string());
  };
  PlayEveryDifficultyAndSeed(play, [&](const BotCase& c, const ProgramResult& r) { check(c, r, saveOf(c)); });
}

// A fresh, empty folder per test (a save directory), named after the test and removed after it.
class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("velmora-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

// The shipped content with level 1 swapped for a stop of zombies that cannot be killed, built
// under `dir`; give the returned folder to the program as VELMORA_ASSETS_DIR.
inline std::filesystem::path UndyingAssets(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  fs::path assets = dir / "assets";
  fs::create_directories(assets / "scenes");
  for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_SOURCE_DIR) / "assets"))
    if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
  fs::create_symlink(fs::path(VELMORA_SOURCE_DIR) / "assets/scenes/00_menu.json", assets / "scenes/00_menu.json");
  fs::create_symlink(fs::path(VELMORA_SOURCE_DIR) / "tests/fixtures/autoplay/01_undying.json",
                     assets / "scenes/01_undying.json");
  return assets;
}

}  // namespace velmora::test
