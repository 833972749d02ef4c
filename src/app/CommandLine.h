#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// What the player or a script asked for on the command line.
struct CommandLine {
  bool headless = false;
  bool autoplay = false;
  bool campaign = false;  // with --autoplay: the bot plays every level from the menu, in order
  bool offline = false;
  bool stats = false;
  bool checkContent = false;
  bool printSave = false;
  bool help = false;
  bool version = false;
  std::optional<int> level;       // 1..5: boot the menu's managers, then this level
  std::optional<int> difficulty;  // 0 easy, 1 medium, 2 hard; saved before the first scene
  std::optional<std::string> saveDir;
  std::optional<uint64_t> seed;
  std::optional<int64_t> frames;
  std::optional<double> seconds;  // of game time
  std::optional<float> dt;        // fixed headless frame time
  std::optional<std::string> screenshot;
  // How the --autoplay bot plays: the expert, or at a first-time player's pace.
  enum class BOT_SKILL { expert, player };
  BOT_SKILL botSkill = BOT_SKILL::expert;

  // Parses argv; on a bad flag or value returns nullopt and sets `error` to one line.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage();
};

}  // namespace velmora
