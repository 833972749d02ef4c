// Levels 4 and 5 played by the autoplay bot through the whole program, on every difficulty:
// the laboratory's stops and its elevator horde, and the final boss with its capsule waves.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProgramRunner.h"

namespace fs = std::filesystem;
using velmora::test::BotCase;
using velmora::test::CountOf;
using velmora::test::PlayEveryDifficultyAndSeed;
using velmora::test::ProgramResult;
using velmora::test::RunVelmora;
using velmora::test::ScratchFolderTest;

namespace {

class LaboratoryLevelsTest : public ScratchFolderTest {
 protected:
  // Every difficulty with seeds 1 to 5; each run is capped, so a bot that stops winning fails
  // rather than rides on.
  void PlayAll(int level, int frames, const std::function<void(const BotCase&, const ProgramResult&)>& check) {
    auto play = [&](const BotCase& c) {
      fs::path save = dir / (std::to_string(level) + c.difficulty + std::to_string(c.seed));
      fs::create_directories(save);
      return RunVelmora("--headless --level " + std::to_string(level) + " --autoplay --stats --frames " +
                        std::to_string(frames) + " --seed " + std::to_string(c.seed) + " --difficulty " +
                        c.difficulty + " --save-dir " + save.string());
    };
    PlayEveryDifficultyAndSeed(play, check);
  }
};

TEST_F(LaboratoryLevelsTest, TheBotWinsLevelFourThroughTheElevatorHorde) {
  PlayAll(4, 9000, [](const BotCase&, const ProgramResult& r) {
    EXPECT_EQ(CountOf(r.out, "Finished level 4!"), 1u);
    // The four stops' seventeen and the horde's nine.
    EXPECT_NE(r.out.find("enemies defeated\t26\n"), std::string::npos) << r.out;
  });
}

}  // namespace

namespace {

TEST_F(LaboratoryLevelsTest, TheBotBeatsTheFinalBossAndTheWinPostsTheGlobalScore) {
  PlayAll(5, 12000, [](const BotCase&, const ProgramResult& r) {
    EXPECT_EQ(CountOf(r.out, "Finished level 5!"), 1u);
    EXPECT_EQ(CountOf(r.out, "GamesService: unlocked Robotic Monstrosity"), 1u) << "the boss's achievement, once";
    EXPECT_EQ(CountOf(r.out, "Boss already dead!"), 0u);
    // A fresh save: nothing was won before, so the board gets the total of the earlier levels.
    EXPECT_EQ(CountOf(r.out, "Saving score to leaderboard! 0\n"), 1u) << r.out;
  });
}

}  // namespace
