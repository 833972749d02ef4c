// The autoplay bot plays the real program through the player's own touches: it wins level 1
// on every difficulty with the progress saved as a first win saves it, and it ends a level it
// cannot win as lost, after the one revive an advert buys. At a first-time player's pace it
// still wins level 1 on easy, taking longer over each stop, and repeats exactly under a seed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <future>
#include <sstream>
#include <string>

#include "ProgramRunner.h"

namespace fs = std::filesystem;
using velmora::test::BotCase;
using velmora::test::PlayLevelOnEveryDifficultyAndSeed;
using velmora::test::ProgramResult;
using velmora::test::RunVelmora;
using velmora::test::ScratchFolderTest;

namespace {

// The value after "key\t" on a line of its own (the --stats and --print-save formats), or "".
std::string Field(const std::string& out, const std::string& key) {
  size_t at = out.rfind("\n" + key + "\t");
  if (at == std::string::npos) return "";
  at += key.size() + 2;
  return out.substr(at, out.find('\n', at) - at);
}

std::string SavedValue(const fs::path& saveDir, const std::string& key) {
  std::string line = Field("\n" + RunVelmora("--print-save --save-dir " + saveDir.string()).out, key);
  return line.substr(line.find('\t') + 1);  // past the type
}

// The seconds the ride was held at its stops, summed over the "stop N" lines of --stats (a
// stop still held at the end counts as none).
double SecondsAtStops(const std::string& out) {
  double total = 0;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("stop ", 0) != 0) continue;
    double held = std::stod(line.substr(line.rfind('\t') + 1));
    if (held > 0) total += held;
  }
  return total;
}

// The --stats lines that do not depend on the machine (the frame times do).
std::string SimulatedStats(const std::string& out) {
  std::string kept;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.find('\t') != std::string::npos && line.rfind("frame ms", 0) != 0) kept += line + "\n";
  return kept;
}

class AutoplayTest : public ScratchFolderTest {};

TEST_F(AutoplayTest, WinsLevelOneOnEveryDifficultyAndCountsItsScoreOnce) {
  const char* difficulties[] = {"easy", "medium", "hard"};
  // Each run is capped at 200 seconds of frames, so a bot that stops winning fails instead of
  // riding on for ever; the three run side by side.
  std::array<std::future<ProgramResult>, 3> runs;
  for (size_t i = 0; i < runs.size(); ++i) {
    fs::create_directories(dir / difficulties[i]);
    std::string args = std::string("--headless --level 1 --autoplay --seed 1 --frames 6000 --stats --difficulty ") +
                       difficulties[i] + " --save-dir " + (dir / difficulties[i]).string();
    runs[i] = std::async(std::launch::async, RunVelmora, args, "");
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(difficulties[i]);
    ProgramResult r = runs[i].get();
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Finished level 1!"), std::string::npos);
    EXPECT_EQ(Field(r.out, "outcome"), "won");
    EXPECT_GT(std::stoi(Field(r.out, "shots tapped")), 0);
    std::string score = Field(r.out, "score");
    ASSERT_FALSE(score.empty()) << r.out;
    EXPECT_GT(std::stoi(score), 0);
    fs::path save = dir / difficulties[i];
    EXPECT_EQ(SavedValue(save, "unlocked_level0"), "true");
    EXPECT_EQ(SavedValue(save, "score_counted1"), "true");
    EXPECT_EQ(SavedValue(save, "global_score"), score);
  }

  // A second win of the same level adds nothing, whatever it scored.
  fs::path save = dir / "easy";
  std::string before = SavedValue(save, "global_score");
  ProgramResult again = RunVelmora("--headless --level 1 --autoplay --seed 2 --frames 6000 --stats --difficulty easy --save-dir " + save.string());
  ASSERT_EQ(again.code, 0) << again.out;
  EXPECT_NE(again.out.find("Finished level 1!"), std::string::npos);
  EXPECT_EQ(SavedValue(save, "global_score"), before);
}

// Level 2 asks more of the bot: robots' projectiles to shoot down, a sequence to wait out and
// a mutant to find with the re-center button while the ride circles the yard.
TEST_F(AutoplayTest, WinsLevelTwoOnEveryDifficultyForFiveSeedsWithItsAchievementRecorded) {
  PlayLevelOnEveryDifficultyAndSeed(dir, 2, 0, [](const BotCase&, const ProgramResult& r, const fs::path& save) {
    EXPECT_NE(r.out.find("Finished level 2!"), std::string::npos);
    EXPECT_GT(std::stoi(Field(r.out, "re-centres tapped")), 0);
    EXPECT_EQ(SavedValue(save, "unlocked_level1"), "true");
    EXPECT_EQ(SavedValue(save, "score_counted2"), "true");
    // The games service's own store: the level's achievement at 100 percent.
    EXPECT_EQ(SavedValue(save / "games-service", "achievement/CgkIu7qW5ZQdEAIQBg"), "100");
  });
}

TEST_F(AutoplayTest, AtAPlayersPaceItStillWinsLevelOneOnEasyButTakesLongerAtEveryStop) {
  const std::array<std::string, 3> skills = {"expert", "player", "player"};
  std::array<std::future<ProgramResult>, 3> runs;
  for (size_t i = 0; i < runs.size(); ++i) {
    fs::path save = dir / std::to_string(i);
    fs::create_directories(save);
    runs[i] = std::async(std::launch::async, RunVelmora,
                         "--headless --level 1 --autoplay --seed 1 --frames 9000 --stats --difficulty easy --bot-skill " +
                             skills[i] + " --save-dir " + save.string(),
                         "");
  }
  ProgramResult expert = runs[0].get(), player = runs[1].get(), again = runs[2].get();
  ASSERT_EQ(expert.code, 0) << expert.out;
  ASSERT_EQ(player.code, 0) << player.out;
  EXPECT_EQ(Field(expert.out, "bot skill"), "expert");
  EXPECT_EQ(Field(player.out, "bot skill"), "player");
  EXPECT_NE(player.out.find("Finished level 1!"), std::string::npos);
  // Slower to see, turn and tap: every stop together takes the player clearly longer, and the
  // level as a whole too (the ride between the stops is the same for both).
  EXPECT_GT(SecondsAtStops(player.out), 1.25 * SecondsAtStops(expert.out)) << expert.out << player.out;
  EXPECT_GT(std::stod(Field(player.out, "game seconds")), std::stod(Field(expert.out, "game seconds")) + 5);
  // Its own seeded draws: the same seed plays the same game.
  EXPECT_EQ(SimulatedStats(again.out), SimulatedStats(player.out));
}

TEST_F(AutoplayTest, LevelItCannotWinEndsLostAfterTheOneRevive) {
  fs::path assets = velmora::test::UndyingAssets(dir);

  ProgramResult r = RunVelmora("--headless --level 1 --autoplay --seed 1 --stats --frames 3600 --save-dir " + dir.string(),
                        "VELMORA_ASSETS_DIR=" + assets.string());
  ASSERT_EQ(r.code, 3) << r.out;
  EXPECT_EQ(Field(r.out, "outcome"), "lost");
  EXPECT_GT(std::stoi(Field(r.out, "shots tapped")), 0);
  // The first loss bought a revive with a rewarded advert watched to its end; the second,
  // with no revive left, ended the run.
  EXPECT_EQ(Field(r.out, "adverts watched"), "1");
  size_t revived = 0;
  for (size_t at = r.out.find("Becoming invulnerable..."); at != std::string::npos;
       at = r.out.find("Becoming invulnerable...", at + 1))
    ++revived;
  EXPECT_EQ(revived, 1u) << r.out;
  EXPECT_EQ(r.out.find("Finished level"), std::string::npos);
  EXPECT_EQ(SavedValue(dir, "unlocked_level0"), "false") << "as the menu stored it: still locked";
}

}  // namespace
