// Level 3 played by the autoplay bot through the whole program: the stops, the boss's
// entrance, the fight on the loop and the ride over the bridge, on every difficulty.
#include <gtest/gtest.h>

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

class BossLevelTest : public ScratchFolderTest {};

TEST_F(BossLevelTest, TheBotWinsLevelThreeOnEveryDifficultyAndBeatsTheBossOnce) {
  auto play = [&](const BotCase& c) {
    fs::path save = dir / (c.difficulty + std::to_string(c.seed));
    fs::create_directories(save);
    // Capped at 300 s of frames, so a bot that stops winning fails rather than rides on.
    return RunVelmora("--headless --level 3 --autoplay --frames 9000 --stats --seed " + std::to_string(c.seed) +
                      " --difficulty " + c.difficulty + " --save-dir " + save.string());
  };
  PlayEveryDifficultyAndSeed(play, [](const BotCase&, const ProgramResult& r) {
    EXPECT_EQ(CountOf(r.out, "GamesService: unlocked Spike Mutant"), 1u) << "the boss's achievement, once";
    EXPECT_EQ(CountOf(r.out, "Finished level 3!"), 1u);
    EXPECT_EQ(CountOf(r.out, "GamesService: unlocked Mutant Slayer"), 1u) << "the level's achievement, once";
    EXPECT_EQ(CountOf(r.out, "Boss already dead!"), 0u);
    EXPECT_EQ(CountOf(r.out, "re-centres tapped\t0\n"), 0u) << "the re-center button is used when the boss leaves the view";
  });
}

}  // namespace
