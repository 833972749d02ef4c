/*
 * Fills the identifiers in two stages: static initialisation gives each its built-in value, and
 * Apply later overwrites those found in the settings. Both stages look an identifier up by a
 * string equal to its member's name.
 */
#include "services/ServiceIds.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/ServiceSettings.h"

namespace velmora {

namespace {
// Returns a copy because the pointer comes from a local settings object that is gone after the
// return. An unknown key gives an empty string.
std::string BuiltIn(const char* key) {
  const ServiceSettings builtIn = ServiceSettings::Defaults();
  const std::string* id = builtIn.IdOf(key);
  return id ? *id : std::string();
}
}  // namespace

// A new identifier needs a definition here and a row in Apply's table; without the row it would
// keep its built-in value whatever the settings say.
std::string ServiceIds::achievement_robotic_monstrosity = BuiltIn("achievement_robotic_monstrosity");
std::string ServiceIds::achievement_mutant_slayer = BuiltIn("achievement_mutant_slayer");
std::string ServiceIds::achievement_ended_the_nightmare = BuiltIn("achievement_ended_the_nightmare");
std::string ServiceIds::achievement_laboratory_run = BuiltIn("achievement_laboratory_run");
std::string ServiceIds::achievement_zombie_destroyer = BuiltIn("achievement_zombie_destroyer");
std::string ServiceIds::achievement_robot_nightmare = BuiltIn("achievement_robot_nightmare");
std::string ServiceIds::leaderboard_velmora_leaderboard = BuiltIn("leaderboard_velmora_leaderboard");
std::string ServiceIds::achievement_spike_mutant = BuiltIn("achievement_spike_mutant");

void ServiceIds::Apply(const ServiceSettings& settings, Log& log) {
  const std::pair<const char*, std::string*> ids[] = {
      {"achievement_robotic_monstrosity", &achievement_robotic_monstrosity},
      {"achievement_mutant_slayer", &achievement_mutant_slayer},
      {"achievement_ended_the_nightmare", &achievement_ended_the_nightmare},
      {"achievement_laboratory_run", &achievement_laboratory_run},
      {"achievement_zombie_destroyer", &achievement_zombie_destroyer},
      {"achievement_robot_nightmare", &achievement_robot_nightmare},
      {"leaderboard_velmora_leaderboard", &leaderboard_velmora_leaderboard},
      {"achievement_spike_mutant", &achievement_spike_mutant},
  };
  // The pairs are const but the strings they point to are not, so the loop can assign through
  // them. A missing name does not stop the loop.
  for (auto& [key, value] : ids) {
    if (const std::string* id = settings.IdOf(key))
      *value = *id;
    else
      log.Error(fmt::format("{}: the games service account has no \"{}\"; its built-in identifier is used",
                            ServiceSettings::FILE_NAME, key));
  }
}

}  // namespace velmora
