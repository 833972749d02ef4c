/*
 * Tests the store on files in good order: values of each type read back in the same session and
 * after reopening, overwriting, deleting, the text listing, survival of a killed process, the
 * default directory, access rights and floats that are not finite. Save and ExpectStored turn one
 * variant into the call for its type, which lets a single table of cases drive the round trip.
 * Reopening means destroying the first store before making the second, mostly by way of an inner
 * scope.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <variant>

#include "StoreFixture.h"

using velmora::Store;
using Value = std::variant<bool, int32_t, float, std::string>;

namespace {

// The case numbers are positions in Value: bool 0, int32_t 1, float 2 and string 3. Reordering the
// variant breaks this switch and the one below.
void Save(Store& s, const std::string& key, const Value& v) {
  switch (v.index()) {
    case 0: s.SaveBool(key, std::get<bool>(v)); break;
    case 1: s.SaveInt(key, std::get<int32_t>(v)); break;
    case 2: s.SaveFloat(key, std::get<float>(v)); break;
    default: s.SaveString(key, std::get<std::string>(v));
  }
}

// Loads with a default that differs from the saved value, so a missed load shows.
void ExpectStored(Store& s, const std::string& key, const Value& v) {
  // The cast relies on Store::Type listing its types in the same order as Value. A failure here
  // returns from this helper only, and the calling test goes on to its next case.
  ASSERT_EQ(s.TypeOf(key), static_cast<Store::Type>(v.index()));
  switch (v.index()) {
    case 0: EXPECT_EQ(s.LoadBool(key, !std::get<bool>(v)), std::get<bool>(v)); break;
    // Flipping the lowest bit gives a different default for every int without overflow: 0 becomes
    // 1 and -42 becomes -41.
    case 1: EXPECT_EQ(s.LoadInt(key, std::get<int32_t>(v) ^ 1), std::get<int32_t>(v)); break;
    case 2: {
      // Finite floats are compared by their bytes, because == holds -0.0 and 0.0 equal and would
      // miss a lost sign. NaN is unequal even to itself and needs its own check.
      float want = std::get<float>(v), got = s.LoadFloat(key, 12345.f);
      if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got));
      else
        EXPECT_EQ(0, std::memcmp(&want, &got, sizeof want)) << "want " << want << " got " << got;
      break;
    }
    default: EXPECT_EQ(s.LoadString(key, "<default>"), std::get<std::string>(v));
  }
}

// The first member is both the key and the trace label, and must be unique because the test
// compares the number of entries with the number of cases. Keys and values with quotes and SQL in
// them have to come back as plain text. The length of 3 keeps the nul inside "a\0b".
const std::vector<std::pair<std::string, Value>> kCases = {
    {"bool true", true},
    {"bool false", false},
    {"int zero", int32_t{0}},
    {"int negative", int32_t{-42}},
    {"int min", std::numeric_limits<int32_t>::min()},
    {"int max", std::numeric_limits<int32_t>::max()},
    {"float sensibility", 0.125f},
    {"float tenth", 0.1f},
    {"float negative zero", -0.0f},
    {"float max", std::numeric_limits<float>::max()},
    {"float smallest", std::numeric_limits<float>::denorm_min()},
    {"string empty", std::string()},
    {"string unicode", std::string("ñandú 日本語 🎯")},
    {"string with nul", std::string("a\0b", 3)},
    {"it's \"quoted\"", std::string("'; DROP TABLE entries; --")},
    {"'); DELETE FROM entries; --", std::string("still here")},
    {"", std::string("empty key")},
};

}  // namespace

TEST_F(StoreTest, EveryTypeRoundTripsInSessionAndAfterReopen) {
  {
    auto s = Open();
    for (auto& [key, v] : kCases) Save(*s, key, v);
    for (auto& [key, v] : kCases) {
      SCOPED_TRACE(key);
      ExpectStored(*s, key, v);
    }
  }
  auto s = Open();
  // Matches only if each save made exactly one row and the SQL inside the strings was never run.
  EXPECT_EQ(s->Entries().size(), kCases.size());
  for (auto& [key, v] : kCases) {
    SCOPED_TRACE("reopened: " + key);
    ExpectStored(*s, key, v);
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(StoreTest, OverwriteWithAnotherTypeReplacesItAndOtherTypesLoadTheirDefault) {
  {
    auto s = Open();
    s->SaveInt("k", 5);
    s->SaveString("k", "five");
  }
  auto s = Open();
  EXPECT_EQ(s->TypeOf("k"), Store::Type::String);
  EXPECT_EQ(s->LoadString("k"), "five");
  // Asking for another type than the stored one gives the default and counts as ordinary use, so
  // no warning is expected.
  EXPECT_EQ(s->LoadInt("k", 9), 9);
  EXPECT_EQ(s->LoadBool("k", true), true);
  EXPECT_EQ(s->LoadFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(s->Entries().size(), 1u);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // vector.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(StoreTest, DeleteRemovesTheKeyForGood) {
  {
    auto s = Open();
    EXPECT_FALSE(s->Exists("score_counted1"));
    s->SaveBool("score_counted1", true);
    s->SaveBool("score_counted2", true);
    EXPECT_TRUE(s->Exists("score_counted1"));
    s->Delete("score_counted1");
    // Deleting a key that does not exist has to pass without a warning.
    s->Delete("never saved");
    EXPECT_FALSE(s->Exists("score_counted1"));
    EXPECT_EQ(s->TypeOf("score_counted1"), std::nullopt);
    EXPECT_EQ(s->LoadBool("score_counted1", false), false);
  }
  auto s = Open();
  EXPECT_FALSE(s->Exists("score_counted1"));
  EXPECT_TRUE(s->Exists("score_counted2"));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(StoreTest, PrintTextIsOneSortedLinePerKey) {
  auto s = Open();
  s->SaveInt("global_score", -7);
  s->SaveString("note", "tab\there\nnew line \\ done");
  s->SaveFloat("Sensibility", 0.125f);
  s->SaveBool("MusicOn", true);
  s->SaveBool("SfxOn", false);
  s->SaveFloat("One", 1.f);
  s->SaveFloat("Tenth", 0.1f);
  s->SaveString("ñ", "ü");
  s->SaveInt("Difficulty", 1);
  // Lines are sorted by bytes, so capitals come before small letters and "ñ", which starts with
  // 0xC3 in UTF-8, comes last. Tabs, newlines and backslashes within a value are escaped, which
  // keeps three tab-separated fields to a line. 0.1f prints as 0.1 and not as the longer decimal
  // it really holds.
  EXPECT_EQ(s->PrintText(),
            "Difficulty\tint\t1\n"
            "MusicOn\tbool\ttrue\n"
            "One\tfloat\t1\n"
            "Sensibility\tfloat\t0.125\n"
            "SfxOn\tbool\tfalse\n"
            "Tenth\tfloat\t0.1\n"
            "global_score\tint\t-7\n"
            "note\tstring\ttab\\there\\nnew line \\\\ done\n"
            "ñ\tstring\tü\n");
}

TEST_F(StoreTest, SaveSurvivesSigkillRightAfterItReturns) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Opened after the fork, as a SQLite connection must not be carried from parent to child.
    Store store(dir);
    for (int32_t i = 1; i <= 20; ++i) store.SaveInt("global_score", i * 100);
    store.SaveString("last", "saved just before the kill");
    // SIGKILL cannot be caught and runs no destructor, so whatever the store would only write on
    // closing is lost.
    kill(getpid(), SIGKILL);
    // Reached only if the kill fails. It stops the child from running the rest of the test, and
    // the exit status then fails the parent's signal check.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  auto s = Open();
  // The last of the 20 saves wrote 20 * 100.
  EXPECT_EQ(s->LoadInt("global_score", -1), 2000);
  EXPECT_EQ(s->LoadString("last"), "saved just before the kill");
  EXPECT_TRUE(warnings.empty());
}

TEST(StoreDefaultDir, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* want;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/velmora"},
      {nullptr, "/home/ana/.local/share/velmora"},
      {"", "/home/ana/.local/share/velmora"},          // empty counts as unset
      {"relative/dir", "/home/ana/.local/share/velmora"},  // relative XDG paths are invalid
  };
  // Copied into strings because a later setenv may invalidate what getenv returned. hadXdg keeps
  // unset apart from empty, so the variable can be removed again rather than left blank.
  std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  bool hadXdg = getenv("XDG_DATA_HOME") != nullptr;
  std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", "/home/ana", 1);
  for (const Case& c : cases) {
    if (c.xdg)
      setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Store::DefaultSaveDir(), c.want) << (c.xdg ? c.xdg : "(unset)");
  }
  setenv("HOME", oldHome.c_str(), 1);
  if (hadXdg)
    setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST_F(StoreTest, OpeningCreatesMissingDirectoriesForThePlayerAlone) {
  std::string nested = dir + "/a/b/velmora";
  ::umask(022);
  // Under a mask of 022, default modes would give 0755 for directories and 0644 for the file. The
  // stricter rights checked below must therefore come from the store itself.
  Open(nested)->SaveBool("MusicOn", false);
  EXPECT_TRUE(std::filesystem::exists(nested + "/velmora.db"));
  namespace fs = std::filesystem;
  for (const std::string& made : {dir + "/a", dir + "/a/b", nested})
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  EXPECT_EQ(fs::status(nested + "/velmora.db").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Open(nested)->LoadBool("MusicOn", true), false);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(StoreTest, FloatsThatAreNotFiniteAreNeverSavedAndReadAsMissing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  auto s = Open();
  s->SaveFloat("Sensibility", 0.5f);
  for (float bad : {nan, inf, -inf}) s->SaveFloat("Sensibility", bad);
  EXPECT_EQ(s->LoadFloat("Sensibility"), 0.5f) << "the last finite value stays";
  // Each refused save warns, unlike an unreadable row, which warns once per key.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("\"Sensibility\""), std::string::npos) << warnings[0];
  // Closes the store so that the raw connection has the file to itself.
  s.reset();

  // Written by something else (or an older game): NULL is how SQLite keeps a NaN.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath().c_str(), &raw), SQLITE_OK);
  // 1e300 is a finite double but far beyond the largest float, about 3.4e38, while 9e999 overflows
  // even a double and becomes infinity.
  ASSERT_EQ(sqlite3_exec(raw, "UPDATE entries SET value = NULL WHERE key = 'Sensibility';"
                              "INSERT INTO entries VALUES ('huge', 'float', 1e300), ('inf', 'float', 9e999)",
                         nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  warnings.clear();
  s = Open();
  for (const char* key : {"Sensibility", "huge", "inf"}) {
    EXPECT_FALSE(s->Exists(key)) << key;
    EXPECT_EQ(s->LoadFloat(key, 0.125f), 0.125f) << key;
  }
  EXPECT_EQ(warnings.size(), 3u) << "one warning a key";
  EXPECT_NE(warnings[0].find("not finite"), std::string::npos) << warnings[0];
}
