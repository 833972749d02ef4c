// Levels 4 and 5 played by the autoplay bot through the whole program, on every difficulty:
// the laboratory's stops and its elevator horde, and the final boss with its capsule waves.
#include <gtest/gtest.h>

#include <string>

#include "ProgramRunner.h"

namespace fs = std::filesystem;
using velmora::test::BotCase;
using velmora::test::CountOf;
using velmora::test::PlayLevelOnEveryDifficultyAndSeed;
using velmora::test::ProgramResult;
using velmora::test::ScratchFolderTest;

namespace {

class LaboratoryLevelsTest : public ScratchFolderTest {};

TEST_F(LaboratoryLevelsTest, TheBotWinsLevelFourThroughTheElevatorHorde) {
  PlayLevelOnEveryDifficultyAndSeed(dir, 4, 9000, [](const BotCase&, const ProgramResult& r, const fs::path&) {
    EXPECT_EQ(CountOf(r.out, "Finished level 4!"), 1u);
    // The four stops' seventeen and the horde's nine.
    EXPECT_NE(r.out.find("enemies defeated\t26\n"), std::string::npos) << r.out;
  });
}

}  // namespace

namespace {

TEST_F(LaboratoryLevelsTest, TheBotBeatsTheFinalBossAndTheWinPostsTheGlobalScore) {
  PlayLevelOnEveryDifficultyAndSeed(dir, 5, 12000, [](const BotCase&, const ProgramResult& r, const fs::path&) {
    EXPECT_EQ(CountOf(r.out, "Finished level 5!"), 1u);
    EXPECT_EQ(CountOf(r.out, "GamesService: unlocked Robotic Monstrosity"), 1u) << "the boss's achievement, once";
    EXPECT_EQ(CountOf(r.out, "Boss already dead!"), 0u);
    // A fresh save: nothing was won before, so the board gets the total of the earlier levels.
    EXPECT_EQ(CountOf(r.out, "Saving score to leaderboard! 0\n"), 1u) << r.out;
  });
}

}  // namespace
