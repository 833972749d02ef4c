/*
 * Turns the settings JSON into a ServiceSettings and looks entries up in it. LoadFromAssets finds
 * the file, Load reads its text, Parse makes the JSON tree, and Reader checks and copies it field
 * by field. The first fault throws, so no partly filled result leaves Reader; Load turns that
 * error into a log line and the defaults, while Parse lets it reach the caller. App holds the one
 * shared instance, which nothing here fills from the file.
 */
#include "engine/platform/ServiceSettings.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/ContentError.h"
#include "engine/content/ContentFile.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace velmora {

namespace {

using json = nlohmann::json;

// The account of a fresh checkout; assets/services.json carries the same values.
constexpr const char* kDefaultGameId = "4173926";
// Each default adds a two-character tail, so 16 + 2 gives the 18 characters that IsServiceId
// demands.
constexpr const char* kIdStem = "CgkIu7qW5ZQdEAIQ";  // the 16 characters every identifier of the app shares

// Reads one file; every fault throws a ContentError with the file, the JSON path and why.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // Walks the tree in a fixed order, advert part first, so a file with several faults reports just
  // the first one met. Each step passes its JSON path along for the message.
  ServiceSettings Read(const json& root) {
    ServiceSettings s;
    Object(root, "", {"adNetwork", "gamesService"});
    const json& ad = Member(root, "", "adNetwork");
    Object(ad, "/adNetwork", {"gameId", "placements"});
    s.adGameId = String(Member(ad, "/adNetwork", "gameId"), "/adNetwork/gameId");
    if (!ServiceSettings::IsGameId(s.adGameId))
      Fail("/adNetwork/gameId", fmt::format("expected seven decimal digits, got \"{}\"", s.adGameId));
    // Placement ids have a set of their own, so a placement may share its name with an achievement
    // or leaderboard key.
    std::set<std::string> ids;
    const json& placements = Array(Member(ad, "/adNetwork", "placements"), "/adNetwork/placements");
    for (size_t i = 0; i < placements.size(); ++i) {
      std::string at = fmt::format("/adNetwork/placements/{}", i);
      Object(placements[i], at, {"id", "kind"});
      ServiceSettings::Placement p;
      p.id = NonEmpty(Member(placements[i], at, "id"), at + "/id");
      std::string kind = String(Member(placements[i], at, "kind"), at + "/kind");
      if (kind == "banner") p.kind = ServiceSettings::PlacementKind::Banner;
      else if (kind == "video") p.kind = ServiceSettings::PlacementKind::Video;
      else if (kind == "rewarded") p.kind = ServiceSettings::PlacementKind::Rewarded;
      else Fail(at + "/kind", fmt::format("expected \"banner\", \"video\" or \"rewarded\", got \"{}\"", kind));
      if (!ids.insert(p.id).second) Fail(at + "/id", fmt::format("placement \"{}\" is listed twice", p.id));
      s.placements.push_back(p);
    }

    const json& games = Member(root, "", "gamesService");
    Object(games, "/gamesService", {"achievements", "leaderboards"});
    // Achievements and leaderboards share both sets. IdOf searches the two lists by key alone, so
    // a key found in both would hide the leaderboard's identifier.
    std::set<std::string> keys, serviceIds;
    // Reads and checks the two fields that both kinds of entry have, writing them through the
    // reference parameters. The form of the identifier is tested before its uniqueness, so a
    // malformed one that is also repeated is reported as malformed.
    auto identify = [&](const json& entry, const std::string& at, std::string& key, std::string& id) {
      key = NonEmpty(Member(entry, at, "key"), at + "/key");
      id = String(Member(entry, at, "id"), at + "/id");
      if (!ServiceSettings::IsServiceId(id))
        Fail(at + "/id", fmt::format("expected 18 letters and digits, got \"{}\"", id));
      if (!keys.insert(key).second) Fail(at + "/key", fmt::format("\"{}\" is listed twice", key));
      if (!serviceIds.insert(id).second) Fail(at + "/id", fmt::format("identifier \"{}\" is used twice", id));
    };
    const json& achievements = Array(Member(games, "/gamesService", "achievements"), "/gamesService/achievements");
    for (size_t i = 0; i < achievements.size(); ++i) {
      std::string at = fmt::format("/gamesService/achievements/{}", i);
      Object(achievements[i], at, {"key", "id", "title", "description"});
      ServiceSettings::Achievement a;
      identify(achievements[i], at, a.key, a.id);
      a.title = NonEmpty(Member(achievements[i], at, "title"), at + "/title");
      // Unlike the title, the description may be empty, but the field must be present.
      a.description = String(Member(achievements[i], at, "description"), at + "/description");
      s.achievements.push_back(std::move(a));
    }
    const json& boards = Array(Member(games, "/gamesService", "leaderboards"), "/gamesService/leaderboards");
    for (size_t i = 0; i < boards.size(); ++i) {
      std::string at = fmt::format("/gamesService/leaderboards/{}", i);
      Object(boards[i], at, {"key", "id", "title"});
      ServiceSettings::Leaderboard l;
      identify(boards[i], at, l.key, l.id);
      l.title = NonEmpty(Member(boards[i], at, "title"), at + "/title");
      s.leaderboards.push_back(std::move(l));
    }
    return s;
  }

  [[noreturn]] void Fail(const std::string& at, const std::string& why) const { throw ContentError(file_, at, why); }

 private:
  // Checks the type and refuses names outside the allowed list, so a misspelt field is an error
  // instead of being ignored. It does not notice absent fields; Member does that when each is
  // read.
  void Object(const json& j, const std::string& at, std::initializer_list<const char*> allowed) const {
    if (!j.is_object()) Fail(at, fmt::format("expected an object, got {}", j.type_name()));
    for (auto it = j.begin(); it != j.end(); ++it) {
      // A "$comment" field is accepted in every object and its value is never looked at, as JSON
      // has no comments of its own.
      if (it.key() == "$comment") continue;
      bool known = false;
      for (const char* a : allowed) known |= it.key() == a;
      if (!known) Fail(at + ContentError::PointerToken(it.key()), "unknown field");
    }
  }
  // Returns a reference into the parsed tree, so the tree must outlive its use. The caller has to
  // pass j through Object first, because find on a value that is not an object reports the same
  // "missing".
  const json& Member(const json& j, const std::string& at, const char* name) const {
    auto it = j.find(name);
    if (it == j.end()) Fail(at + "/" + name, "missing");
    return *it;
  }
  const json& Array(const json& j, const std::string& at) const {
    if (!j.is_array()) Fail(at, fmt::format("expected an array, got {}", j.type_name()));
    return j;
  }
  std::string String(const json& j, const std::string& at) const {
    if (!j.is_string()) Fail(at, fmt::format("expected a string, got {}", j.type_name()));
    return j.get<std::string>();
  }
  std::string NonEmpty(const json& j, const std::string& at) const {
    std::string s = String(j, at);
    if (s.empty()) Fail(at, "must not be empty");
    return s;
  }

  std::string file_;
};

}  // namespace

ServiceSettings ServiceSettings::Defaults() {
  ServiceSettings s;
  s.adGameId = kDefaultGameId;
  s.placements = {{"MainScreenBanner", PlacementKind::Banner},
                  {"video", PlacementKind::Video},
                  {"rewardedVideo", PlacementKind::Rewarded}};
  // The tails differ between all entries, the leaderboard's included, which keeps the defaults
  // within the uniqueness rule that Reader applies to a file.
  auto id = [](const char* tail) { return std::string(kIdStem) + tail; };
  s.achievements = {
      {"achievement_robotic_monstrosity", id("AQ"), "Robotic Monstrosity", "Bring down the final boss."},
      {"achievement_mutant_slayer", id("Ag"), "Mutant Slayer", "Win level 3."},
      {"achievement_ended_the_nightmare", id("Aw"), "Ended the Nightmare", "Win level 5."},
      {"achievement_laboratory_run", id("BA"), "Laboratory Run", "Win level 4."},
      {"achievement_zombie_destroyer", id("BQ"), "Zombie Destroyer", "Win level 1."},
      {"achievement_robot_nightmare", id("Bg"), "Robot Nightmare", "Win level 2."},
      {"achievement_spike_mutant", id("CA"), "Spike Mutant", "Beat the spiked mutant."},
  };
  s.leaderboards = {{"leaderboard_velmora_leaderboard", id("Bw"), "Velmora"}};
  return s;
}

ServiceSettings ServiceSettings::Parse(std::string_view text, const std::string& file) {
  json root = ContentFile::Parse(text, file);
  // Reader tests types itself; this catch gives any exception the JSON library still raises the
  // same form as the other faults, with an empty path since the place is not known.
  try {
    return Reader(file).Read(root);
  } catch (const json::exception& e) {
    throw ContentError(file, "", e.what());
  }
}

// An unreadable file and a bad value both arrive at the same catch as a ContentError, so either
// way the caller gets a complete account and one logged error.
ServiceSettings ServiceSettings::Load(const std::filesystem::path& file, Log& log, const std::string& name) {
  const std::string shown = name.empty() ? file.string() : name;
  try {
    // Binary mode hands the parser the file's bytes without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(shown, "", "cannot be read");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(text, shown);
  } catch (const ContentError& e) {
    log.Error(fmt::format("{}; the ad network and the games service use the built-in account", e.what()));
    return Defaults();
  }
}

// A missing file is only a warning, whereas a file that is found but faulty is logged as an error
// by Load.
ServiceSettings ServiceSettings::LoadFromAssets(Log& log) {
  if (auto path = Resources::Asset(FILE_NAME)) return Load(*path, log, FILE_NAME);
  log.Warning(fmt::format("assets/{} was not found; the ad network and the games service use the built-in account",
                          FILE_NAME));
  return Defaults();
}

void ServiceSettings::AddContentCheck() {
  // Calls Parse directly and not Load, so a fault reaches the content check as an exception
  // instead of being replaced by the defaults.
  ContentFile::AddFile(FILE_NAME, [](const std::string& rel) { Parse(Resources::ReadAsset(rel), rel); });
}

// Built on the first call and returned by reference, so assigning to the result changes what every
// later caller sees.
ServiceSettings& ServiceSettings::App() {
  static ServiceSettings settings = Defaults();
  return settings;
}

// The result points into the placements vector: it stays valid until that vector changes or the
// settings are destroyed or replaced. The other lookups return pointers under the same rule.
const ServiceSettings::Placement* ServiceSettings::FindPlacement(const std::string& id) const {
  for (auto& p : placements)
    if (p.id == id) return &p;
  return nullptr;
}

const ServiceSettings::Achievement* ServiceSettings::FindAchievement(const std::string& id) const {
  for (auto& a : achievements)
    if (a.id == id) return &a;
  return nullptr;
}

const ServiceSettings::Leaderboard* ServiceSettings::FindLeaderboard(const std::string& id) const {
  for (auto& l : leaderboards)
    if (l.id == id) return &l;
  return nullptr;
}

// Searches achievements before leaderboards and compares keys exactly, case included. With the
// defaults, "achievement_mutant_slayer" gives the stem followed by "Ag".
const std::string* ServiceSettings::IdOf(const std::string& key) const {
  for (auto& a : achievements)
    if (a.key == key) return &a.id;
  for (auto& l : leaderboards)
    if (l.key == key) return &l.id;
  return nullptr;
}

bool ServiceSettings::IsGameId(const std::string& s) {
  if (s.size() != 7) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool ServiceSettings::IsServiceId(const std::string& s) {
  if (s.size() != 18) return false;
  for (char c : s) {
    // Written as ranges and not with isalnum, so the answer does not depend on the locale and
    // characters such as '-' and '_' fail.
    bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

}  // namespace velmora
