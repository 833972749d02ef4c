// The service account settings: the shipped file, the defaults, and files that are wrong.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/ServiceSettings.h"

using namespace velmora;

namespace {

// Shared by the shipped file and the built-in defaults, so both must hold the same counts: 3
// placements, 7 achievements and 1 leaderboard. Adding an entry to one side means adding it to the
// other and changing the number here.
void ExpectWellFormed(const ServiceSettings& s) {
  EXPECT_TRUE(ServiceSettings::IsGameId(s.adGameId)) << s.adGameId;
  EXPECT_EQ(s.placements.size(), 3u);
  EXPECT_EQ(s.achievements.size(), 7u);
  EXPECT_EQ(s.leaderboards.size(), 1u);
  // A failed ASSERT returns from this helper only, not from the calling test. It has to come
  // before the next line, which reads the first achievement.
  ASSERT_FALSE(s.achievements.empty());
  const std::string stem = s.achievements[0].id.substr(0, 16);
  auto check = [&](const std::string& key, const std::string& id) {
    EXPECT_TRUE(ServiceSettings::IsServiceId(id)) << key << " " << id;
    EXPECT_EQ(id.substr(0, 16), stem) << key << ": the app's identifiers share their first 16 characters";
  };
  for (auto& a : s.achievements) check(a.key, a.id);
  for (auto& l : s.leaderboards) check(l.key, l.id);
}

}  // namespace

TEST(ServiceSettings, TheShippedFileAndTheDefaultsAreAccountsOfTheRightForm) {
  Log log;
  ServiceSettings shipped = ServiceSettings::LoadFromAssets(log);
  // The text after << is evaluated only when the expectation fails, so lines()[0] is never read
  // from an empty log.
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
  ExpectWellFormed(shipped);
  ExpectWellFormed(ServiceSettings::Defaults());
  for (const char* id : {"MainScreenBanner", "video", "rewardedVideo"}) EXPECT_TRUE(shipped.FindPlacement(id)) << id;
}

TEST(ServiceSettings, AFileWithAFaultNamesItAndKeepsTheDefaultsWhole) {
  // This file holds one achievement and the built-in account seven, so the size check in the loop
  // tells a file that was half kept from a fallback to the defaults.
  const std::string good = R"({
    "adNetwork": { "gameId": "1234567", "placements": [ { "id": "video", "kind": "video" } ] },
    "gamesService": {
      "achievements": [ { "key": "a", "id": "ABCDEFGHIJKLMNOP01", "title": "A", "description": "" } ],
      "leaderboards": [ { "key": "b", "id": "ABCDEFGHIJKLMNOP02", "title": "B" } ] } })";
  struct Case {
    // Only the first occurrence of from is replaced, so it must be long enough to hit the intended
    // field. The last case drops a closing brace to get text that is not JSON at all.
    std::string from, to;  // replaced in the good file; empty: the good file itself
    std::string error;     // what the one error line must contain; empty: no error
  };
  const Case cases[] = {
      {"", "", ""},
      {"\"1234567\"", "\"123456\"", "/adNetwork/gameId: expected seven decimal digits, got \"123456\""},
      {"\"1234567\"", "1234567", "/adNetwork/gameId: expected a string, got number"},
      {"ABCDEFGHIJKLMNOP01", "ABCDEFGHIJKLMNOP-1", "/gamesService/achievements/0/id: expected 18 letters and digits"},
      {"ABCDEFGHIJKLMNOP02", "ABCDEFGHIJKLMNOP01", "/gamesService/leaderboards/0/id: identifier \"ABCDEFGHIJKLMNOP01\" is used twice"},
      {"\"kind\": \"video\"", "\"kind\": \"popup\"", "/adNetwork/placements/0/kind: expected \"banner\", \"video\" or \"rewarded\""},
      {"\"title\": \"B\"", "\"title\": \"B\", \"colour\": 1", "/gamesService/leaderboards/0/colour: unknown field"},
      {"\"key\": \"b\", ", "", "/gamesService/leaderboards/0/key: missing"},
      {"\"title\": \"B\" }", "\"title\": \"B\"", "bad JSON"},
  };
  // mkdtemp writes the chosen name over the six Xs, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/velmora-settings-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string file = std::string(pattern) + "/services.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = good;
    if (!c.from.empty()) {
      size_t at = text.find(c.from);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, c.from.size(), c.to);
    }
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it. Truncating leaves no tail of a longer earlier case.
    std::ofstream(file, std::ios::trunc) << text;
    Log log;
    ServiceSettings s = ServiceSettings::Load(file, log);
    if (c.error.empty()) {
      EXPECT_TRUE(log.lines().empty());
      EXPECT_EQ(s.adGameId, "1234567");
      continue;
    }
    // Exactly one line is expected for each fault. The ASSERT also guards the lines()[0] reads
    // below.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, Log::Level::Error);
    EXPECT_NE(log.lines()[0].text.find(file), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(c.error), std::string::npos) << log.lines()[0].text;
    EXPECT_EQ(s.adGameId, ServiceSettings::Defaults().adGameId);
    EXPECT_EQ(s.achievements.size(), 7u) << "the built-in account, whole";
  }
  Log log;
  ServiceSettings::Load(std::string(pattern) + "/missing.json", log);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("missing.json /: cannot be read"), std::string::npos) << log.lines()[0].text;
  std::filesystem::remove_all(pattern);
}
