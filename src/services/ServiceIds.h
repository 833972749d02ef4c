#pragma once
#include <string>

namespace velmora {

class Log;
struct ServiceSettings;

// The app's achievement and leaderboard identifiers at the games service. The values belong
// to the app's service account: they start as the built-in account's and Apply replaces them
// from the settings read at start (assets/services.json); they do not change after that.
class ServiceIds {
 public:
  static std::string achievement_robotic_monstrosity;  // the final boss beaten
  static std::string achievement_mutant_slayer;        // level 3 won
  static std::string achievement_ended_the_nightmare;  // level 5 won
  static std::string achievement_laboratory_run;       // level 4 won
  static std::string achievement_zombie_destroyer;     // level 1 won
  static std::string achievement_robot_nightmare;      // level 2 won
  static std::string leaderboard_velmora_leaderboard;  // the global score, after the last level
  static std::string achievement_spike_mutant;         // the boss beaten

  // Takes each identifier from the settings by its name; a name the settings lack keeps its
  // current value and is reported as an error.
  static void Apply(const ServiceSettings& settings, Log& log);

  ServiceIds() = delete;
};

}  // namespace velmora
