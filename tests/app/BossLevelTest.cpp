// Level 3 played by the autoplay bot through the whole program: the stops, the boss's
// entrance, the fight on the loop and the ride over the bridge, on every difficulty.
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

class BossLevelTest : public ScratchFolderTest {};

TEST_F(BossLevelTest, TheBotWinsLevelThreeOnEveryDifficultyAndBeatsTheBossOnce) {
  // Capped at 300 s of frames.
  PlayLevelOnEveryDifficultyAndSeed(dir, 3, 9000, [](const BotCase&, const ProgramResult& r, const fs::path&) {
    EXPECT_EQ(CountOf(r.out, "GamesService: unlocked Spike Mutant"), 1u) << "the boss's achievement, once";
    EXPECT_EQ(CountOf(r.out, "Finished level 3!"), 1u);
    EXPECT_EQ(CountOf(r.out, "GamesService: unlocked Mutant Slayer"), 1u) << "the level's achievement, once";
    EXPECT_EQ(CountOf(r.out, "Boss already dead!"), 0u);
    EXPECT_EQ(CountOf(r.out, "re-centres tapped\t0\n"), 0u) << "the re-center button is used when the boss leaves the view";
  });
}

}  // namespace
