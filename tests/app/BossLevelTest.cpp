// Level 3 played by the autoplay bot through the whole program: the stops, the boss's
// entrance, the fight on the loop and the ride over the bridge, on every difficulty.
#include <gtest/gtest.h>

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

class BossLevelTest : public ScratchFolderTest {};

TEST_F(BossLevelTest, TheBotWinsLevelThreeOnEveryDifficultyAndBeatsTheBossOnce) {
  struct Case {
    std::string difficulty;
    int seed;
  };
  std::vector<Case> cases;
  for (const char* difficulty : {"easy", "medium", "hard"})
    for (int seed = 1; seed <= 5; ++seed) cases.push_back({difficulty, seed});
  auto play = [&](const Case& c) {
    fs::path save = dir / (c.difficulty + std::to_string(c.seed));
    fs::create_directories(save);
    // Capped at 300 s of frames, so a bot that stops winning fails rather than rides on.
    return RunVelmora("--headless --level 3 --autoplay --frames 9000 --stats --seed " + std::to_string(c.seed) +
                      " --difficulty " + c.difficulty + " --save-dir " + save.string());
  };
  // Three at a time: the machine is shared.
  for (size_t first = 0; first < cases.size(); first += 3) {
    std::vector<std::future<ProgramResult>> runs;
    for (size_t i = first; i < first + 3 && i < cases.size(); ++i)
      runs.push_back(std::async(std::launch::async, play, cases[i]));
    for (size_t i = 0; i < runs.size(); ++i) {
      const Case& c = cases[first + i];
      SCOPED_TRACE(c.difficulty + " seed " + std::to_string(c.seed));
      ProgramResult r = runs[i].get();
      ASSERT_EQ(r.code, 0) << r.out;
      EXPECT_EQ(Count(r.out, "GamesService: unlocked Spike Mutant"), 1u) << "the boss's achievement, once";
      EXPECT_EQ(Count(r.out, "Finished level 3!"), 1u);
      EXPECT_EQ(Count(r.out, "GamesService: unlocked Mutant Slayer"), 1u) << "the level's achievement, once";
      EXPECT_EQ(Count(r.out, "Boss already dead!"), 0u);
      EXPECT_EQ(Count(r.out, "re-centres tapped\t0\n"), 0u) << "the re-center button is used when the boss leaves the view";
    }
  }
}

}  // namespace
