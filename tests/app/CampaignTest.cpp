// The whole campaign played by the bot through the program, from the menu: every level there
// is, won in order on every difficulty, and what the save and the games service keep of it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "engine/content/SceneLoader.h"

namespace fs = std::filesystem;
using velmora::test::BotCase;
using velmora::test::PlayEveryDifficultyAndSeed;
using velmora::test::ProgramResult;
using velmora::test::RunVelmora;
using velmora::test::ScratchFolderTest;

namespace {

// --print-save's KEY<TAB>TYPE<TAB>VALUE lines, by key.
std::map<std::string, std::string> SavedValues(const fs::path& saveDir) {
  ProgramResult r = RunVelmora("--print-save --save-dir " + saveDir.string());
  std::map<std::string, std::string> values;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    size_t first = line.find('\t'), second = line.find('\t', first + 1);
    if (first != std::string::npos && second != std::string::npos) values[line.substr(0, first)] = line.substr(second + 1);
  }
  return values;
}

// --stats' campaign rows: "level N", outcome, score, ...; by level.
struct Row {
  std::string outcome;
  int score = 0;
};
std::map<int, Row> CampaignRows(const std::string& out) {
  std::map<int, Row> rows;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    int level = 0, score = 0;
    char outcome[32] = {};
    if (std::sscanf(line.c_str(), "level %d\t%31[^\t]\t%d", &level, outcome, &score) == 3) rows[level] = {outcome, score};
  }
  return rows;
}

// The levels the game has scenes for (build indices 1 to 5).
int BuiltLevels() {
  std::vector<std::string> scenes = velmora::SceneLoader::FindBuildScenes();
  int n = 0;
  while (n + 1 < static_cast<int>(scenes.size()) && !scenes[n + 1].empty() && n < 5) ++n;
  return n;
}

// Each level's achievements, by id in the app's services file.
const std::map<int, std::vector<std::string>> kAchievements = {
    {1, {"CgkIu7qW5ZQdEAIQBQ"}},                        // Zombie Destroyer
    {2, {"CgkIu7qW5ZQdEAIQBg"}},                        // Robot Nightmare
    {3, {"CgkIu7qW5ZQdEAIQAg", "CgkIu7qW5ZQdEAIQCA"}},  // Mutant Slayer, Spike Mutant
    {4, {"CgkIu7qW5ZQdEAIQBA"}},                        // Laboratory Run
    {5, {"CgkIu7qW5ZQdEAIQAw", "CgkIu7qW5ZQdEAIQAQ"}},  // Ended the Nightmare, Robotic Monstrosity
};
constexpr const char* kLeaderboard = "leaderboard/CgkIu7qW5ZQdEAIQBw";

class CampaignTest : public ScratchFolderTest {
 protected:
  ProgramResult Campaign(const fs::path& save, const std::string& difficulty, int seed) {
    // Five minutes of frames a level at most, so a bot that stops winning fails rather than rides on.
    return RunVelmora("--headless --autoplay --campaign --frames 45000 --stats --seed " + std::to_string(seed) +
                      " --difficulty " + difficulty + " --save-dir " + save.string());
  }

  // What the save and the games service's own save must hold after a won campaign.
  void CheckSaves(const fs::path& save, const std::map<int, Row>& rows, int levels) {
    auto saved = SavedValues(save);
    int sum = 0;
    for (int level = 1; level <= levels; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      ASSERT_TRUE(rows.count(level)) << "the level has a row";
      EXPECT_EQ(rows.at(level).outcome, "won");
      sum += rows.at(level).score;
      EXPECT_EQ(saved["score_counted" + std::to_string(level)], "true");
      // Level 5 has no card after it to open.
      if (level < 5) {
        EXPECT_EQ(saved["unlocked_level" + std::to_string(level - 1)], "true");
      }
    }
    if (levels == 5) {
      for (const auto& [key, value] : saved) {
        if (key.rfind("unlocked_level", 0) == 0) {
          EXPECT_EQ(value, "true") << key;
        }
      }
    }
    EXPECT_EQ(saved["global_score"], std::to_string(sum)) << "the first wins' scores summed";

    auto games = SavedValues(save / "games-service");
    for (const auto& [level, ids] : kAchievements)
      for (const std::string& id : ids)
        EXPECT_EQ(games.count("achievement/" + id) && games["achievement/" + id] == "100", level <= levels)
            << "level " << level << "'s achievement " << id;
    size_t boards = 0;
    for (const auto& entry : games) boards += entry.first.rfind("leaderboard/", 0) == 0;
    if (levels == 5) {
      // The final boss's win posts the global score as it stood before the level's own.
      EXPECT_EQ(boards, 1u);
      EXPECT_EQ(games[kLeaderboard], std::to_string(sum - rows.at(5).score));
    } else {
      EXPECT_EQ(boards, 0u) << "nothing reaches the leaderboard before the last level";
    }
  }
};

TEST_F(CampaignTest, TheBotWinsTheCampaignOnEveryDifficultyAndTheSavesAddUp) {
  const int levels = BuiltLevels();
  ASSERT_GE(levels, 1);
  auto play = [&](const BotCase& c) {
    fs::path save = dir / (c.difficulty + std::to_string(c.seed));
    fs::create_directories(save);
    return Campaign(save, c.difficulty, c.seed);
  };
  const std::map<std::string, std::string> difficultyValue = {{"easy", "0"}, {"medium", "1"}, {"hard", "2"}};
  PlayEveryDifficultyAndSeed(play, [&](const BotCase& c, const ProgramResult& r) {
    auto rows = CampaignRows(r.out);
    EXPECT_EQ(rows.size(), static_cast<size_t>(levels)) << "a row per level, none twice";
    EXPECT_NE(r.out.find("level cards open at the end\t" + std::to_string(levels) + "\n"), std::string::npos)
        << "the menu opens every level's card once the campaign is over";
    fs::path save = dir / (c.difficulty + std::to_string(c.seed));
    // Chosen in the options panel: the flag itself saves nothing in a campaign.
    EXPECT_EQ(SavedValues(save)["Difficulty"], difficultyValue.at(c.difficulty));
    CheckSaves(save, rows, levels);
  });
}

TEST_F(CampaignTest, ASecondCampaignOnTheSameSaveChangesNeitherTheGlobalScoreNorTheLeaderboard) {
  const int levels = BuiltLevels();
  ProgramResult first = Campaign(dir, "hard", 2);
  ASSERT_EQ(first.code, 0) << first.out;
  CheckSaves(dir, CampaignRows(first.out), levels);
  auto saved = SavedValues(dir);
  auto games = SavedValues(dir / "games-service");

  // Easier this time, so each level scores differently from its first win.
  ProgramResult second = Campaign(dir, "easy", 3);
  ASSERT_EQ(second.code, 0) << second.out;
  auto savedAgain = SavedValues(dir);
  auto gamesAgain = SavedValues(dir / "games-service");
  EXPECT_EQ(savedAgain["global_score"], saved["global_score"]);
  // The first campaign's post came before level 5's own score was counted; the second posts
  // the whole global score, which the first campaign fixed.
  for (const auto& [key, value] : games) {
    if (key.rfind("achievement/", 0) == 0) {
      EXPECT_EQ(gamesAgain[key], value) << key;
    } else if (key.rfind("leaderboard/", 0) == 0) {
      EXPECT_EQ(gamesAgain[key], saved["global_score"]) << key;
    }
  }
  std::set<std::string> boards;
  for (const auto& entry : gamesAgain)
    if (entry.first.rfind("leaderboard/", 0) == 0) boards.insert(entry.first);
  EXPECT_EQ(boards.size(), levels == 5 ? 1u : 0u);
  if (levels == 5) {
    const std::string post = "Saving score to leaderboard! " + saved["global_score"];
    EXPECT_NE(second.out.find(post), std::string::npos) << second.out;
  }
}

TEST_F(CampaignTest, ALevelLostAgainAfterItsRetryEndsTheCampaignLost) {
  fs::path assets = velmora::test::UndyingAssets(dir);
  fs::path save = dir / "save";
  fs::create_directories(save);

  ProgramResult r = RunVelmora("--headless --autoplay --campaign --seed 1 --stats --frames 12000 --save-dir " + save.string(),
                               "VELMORA_ASSETS_DIR=" + assets.string());
  ASSERT_EQ(r.code, 3) << r.out;
  // Each attempt's first loss bought a revive with the advert; the first attempt's second loss
  // the retry; the retried attempt's second loss ended the campaign.
  EXPECT_NE(r.out.find("level 1\tlost\t"), std::string::npos) << r.out;
  auto rows = CampaignRows(r.out);
  ASSERT_EQ(rows.size(), 1u) << "no level after the lost one";
  EXPECT_NE(r.out.find("total\tlost\t"), std::string::npos);
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    int level = 0, score = 0, enemies = 0, health = 0, revives = 0, retries = 0;
    if (std::sscanf(line.c_str(), "level %d\tlost\t%d\t%d\t%d\t%d\t%d", &level, &score, &enemies, &health, &revives,
                    &retries) == 6) {
      EXPECT_EQ(revives, 2) << line;
      EXPECT_EQ(retries, 1) << line;
      EXPECT_EQ(health, 0) << line;
    }
  }
  size_t revived = 0;
  for (size_t at = r.out.find("Becoming invulnerable..."); at != std::string::npos;
       at = r.out.find("Becoming invulnerable...", at + 1))
    ++revived;
  EXPECT_EQ(revived, 2u) << "the retried attempt was played, with its own revive";
  EXPECT_EQ(SavedValues(save)["unlocked_level0"], "false");
}

}  // namespace
