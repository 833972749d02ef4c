#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Log;

// The app's accounts at the ad network and the games service: the game id the network
// issued, the network's placements, and the achievements and leaderboards the games service
// knows. Read once at start from assets/services.json; every value has a default of the
// same form, used when there is no file.
struct ServiceSettings {
  enum class PlacementKind { Banner, Video, Rewarded };  // Video: skippable; Rewarded: not
  struct Placement {
    std::string id;
    PlacementKind kind = PlacementKind::Video;
  };
  struct Achievement {
    std::string key;  // the game's name for it ("achievement_zombie_destroyer")
    std::string id;   // the service's identifier: 18 letters and digits
    std::string title;
    std::string description;
  };
  struct Leaderboard {
    std::string key;
    std::string id;
    std::string title;
  };

  static constexpr const char* FILE_NAME = "services.json";

  std::string adGameId;  // seven decimal digits
  std::vector<Placement> placements;
  std::vector<Achievement> achievements;
  std::vector<Leaderboard> leaderboards;

  static ServiceSettings Defaults();
  // Reads a settings file. A file that cannot be read or holds a bad value writes one error
  // naming the file, the JSON path and the reason, and yields the defaults whole (a half-read
  // account would report to identifiers nobody issued).
  // `name` is how messages name the file (the full path when empty).
  static ServiceSettings Load(const std::filesystem::path& file, Log& log, const std::string& name = {});
  // Reads settings text; every fault throws a ContentError naming `file`, the JSON path and why.
  static ServiceSettings Parse(std::string_view text, const std::string& file);
  // Adds assets/services.json to the content checks (ContentFile::AddFile).
  static void AddContentCheck();
  // assets/services.json, or the defaults with a warning when the file is missing.
  static ServiceSettings LoadFromAssets(Log& log);
  // The settings this run uses: the defaults until the program replaces them at start.
  static ServiceSettings& App();

  const Placement* FindPlacement(const std::string& id) const;
  const Achievement* FindAchievement(const std::string& id) const;
  const Leaderboard* FindLeaderboard(const std::string& id) const;
  // The identifier for an achievement's or leaderboard's key; null when it has none.
  const std::string* IdOf(const std::string& key) const;

  static bool IsGameId(const std::string& s);     // exactly seven decimal digits
  static bool IsServiceId(const std::string& s);  // exactly 18 ASCII letters and digits
};

}  // namespace velmora
