// Levels 4 and 5 played by the autoplay bot through the whole program, on every difficulty:
// the laboratory's stops and its elevator horde, and the final boss with its capsule waves.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "ProgramRunner.h"

namespace fs = std::filesystem;
using velmora::test::ProgramResult;
using velmora::test::RunVelmora;
using velmora::test::ScratchFolderTest;

namespace {

size_t Count(const std::string& out, const std::string& line) {
  size_t n = 0;
  for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + line.size())) ++n;
  return n;
}

struct Case {
  std::string difficulty;
  int seed;
};

class LaboratoryLevelsTest : public ScratchFolderTest {
 protected:
  // Every difficulty with seeds 1 to 5, three runs at a time (the machine is shared); each
  // run is capped, so a bot that stops winning fails rather than rides on.
  void PlayAll(int level, int frames, const std::function<void(const Case&, const ProgramResult&)>& check) {
    std::vector<Case> cases;
    for (const char* difficulty : {"easy", "medium", "hard"})
      for (int seed = 1; seed <= 5; ++seed) cases.push_back({difficulty, seed});
    auto play = [&](const Case& c) {
      fs::path save = dir / (std::to_string(level) + c.difficulty + std::to_string(c.seed));
      fs::create_directories(save);
      return RunVelmora("--headless --level " + std::to_string(level) + " --autoplay --stats --frames " +
                        std::to_string(frames) + " --seed " + std::to_string(c.seed) + " --difficulty " +
                        c.difficulty + " --save-dir " + save.string());
    };
    for (size_t first = 0; first < cases.size(); first += 3) {
      std::vector<std::future<ProgramResult>> runs;
      for (size_t i = first; i < first + 3 && i < cases.size(); ++i)
        runs.push_back(std::async(std::launch::async, play, cases[i]));
      for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[first + i];
        SCOPED_TRACE(c.difficulty + " seed " + std::to_string(c.seed));
        ProgramResult r = runs[i].get();
        ASSERT_EQ(r.code, 0) << r.out;
        check(c, r);
      }
    }
  }
};

TEST_F(LaboratoryLevelsTest, TheBotWinsLevelFourThroughTheElevatorHorde) {
  PlayAll(4, 9000, [](const Case&, const ProgramResult& r) {
    EXPECT_EQ(Count(r.out, "Finished level 4!"), 1u);
    // The three stops' thirteen and the horde's nine.
    EXPECT_NE(r.out.find("enemies defeated\t22\n"), std::string::npos) << r.out;
  });
}

}  // namespace

namespace {

TEST_F(LaboratoryLevelsTest, TheBotBeatsTheFinalBossAndTheWinPostsTheGlobalScore) {
  PlayAll(5, 12000, [](const Case&, const ProgramResult& r) {
    EXPECT_EQ(Count(r.out, "Finished level 5!"), 1u);
    EXPECT_EQ(Count(r.out, "GamesService: unlocked Robotic Monstrosity"), 1u) << "the boss's achievement, once";
    EXPECT_EQ(Count(r.out, "Boss already dead!"), 0u);
    // A fresh save: nothing was won before, so the board gets the total of the earlier levels.
    EXPECT_EQ(Count(r.out, "Saving score to leaderboard! 0\n"), 1u) << r.out;
  });
}

}  // namespace
