/*
 * Holds CommandLine::Parse to its two outcomes: a good argument list yields an options object, and
 * a bad one yields nothing and fills the caller's error string. The lists leave out the program's
 * own name. Since Parse explains a refusal only through that string, the accepting test prints it
 * when a parse fails.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using namespace velmora;

TEST(CommandLineTest, AcceptsEveryFlagWithItsValue) {
  std::string error;
  // Mixes the two spellings of a value, --seed=42 in one argument and the others in two.
  auto c = CommandLine::Parse({"--headless", "--level", "3", "--difficulty", "hard", "--save-dir", "/tmp/x",
                               "--seed=42", "--seconds", "2.5", "--dt", "0.02", "--autoplay", "--offline",
                               "--stats", "--screenshot", "shot.png"},
                              error);
  ASSERT_TRUE(c) << error;
  EXPECT_TRUE(c->headless && c->autoplay && c->offline && c->stats);
  EXPECT_EQ(c->level, 3);
  // The word comes back as a number, hard as 2.
  EXPECT_EQ(c->difficulty, 2);
  EXPECT_EQ(c->saveDir, "/tmp/x");
  EXPECT_EQ(c->seed, 42u);
  EXPECT_DOUBLE_EQ(*c->seconds, 2.5);
  EXPECT_FLOAT_EQ(*c->dt, 0.02f);
  EXPECT_EQ(c->screenshot, "shot.png");
  EXPECT_EQ(c->botSkill, CommandLine::BOT_SKILL::expert) << "the bot is the expert unless asked";
  auto campaign = CommandLine::Parse({"--autoplay", "--campaign", "--bot-skill", "player"}, error);
  ASSERT_TRUE(campaign) << error;
  EXPECT_TRUE(campaign->campaign);
  EXPECT_EQ(campaign->botSkill, CommandLine::BOT_SKILL::player);
  auto expert = CommandLine::Parse({"--autoplay", "--bot-skill=expert"}, error);
  ASSERT_TRUE(expert) << error;
  EXPECT_EQ(expert->botSkill, CommandLine::BOT_SKILL::expert);
}

TEST(CommandLineTest, RejectsBadInputWithOneLine) {
  // Beside malformed values, the rows cover combinations: --frames with --seconds, --campaign with
  // --level, and --campaign or --bot-skill without --autoplay.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},          {"--level"},           {"--level", "0"},      {"--level", "6"},
      {"--level", "2x"},    {"--difficulty", "x"}, {"--frames", "-1"},    {"--frames", "1.5"},
      {"--seconds", "nan"}, {"--dt", "1"},         {"--seed", "-3"},      {"--frames", "3", "--seconds", "1"},
      {"--headless=yes"},   {"level"},             {"--campaign"},        {"--autoplay", "--campaign", "--level", "2"},
      {"--autoplay", "--bot-skill", "novice"},      {"--autoplay", "--bot-skill"},  {"--bot-skill", "player"},
  };
  for (auto& args : bad) {
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  // Pins the wording for one case: the option, its accepted words, then the rejected value in
  // quotes.
  std::string error;
  CommandLine::Parse({"--autoplay", "--bot-skill", "novice"}, error);
  EXPECT_EQ(error, "option --bot-skill expects expert or player, got 'novice'");
}
