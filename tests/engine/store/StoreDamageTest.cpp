/*
 * Tests what the store does when the file or directory it is given cannot be used as it stands:
 * damaged bytes, another program's schema, single unreadable rows, a directory that refuses
 * writes, or read-only opening. Most tests put bytes or SQL at DbPath() first, open a store
 * through the fixture, then compare the warnings, the files set aside and the values read back.
 * Raw sqlite3 connections write rows and schemas for the store to find, and are closed before it
 * opens. A store saves its state to the same path it was opened on, so scopes and temporaries
 * decide when one handle ends and the next begins.
 */
#include <sqlite3.h>
#include <unistd.h>

#include <random>

#include "StoreFixture.h"
#include "engine/core/Engine.h"
#include "engine/store/StoreService.h"

using velmora::Store;

namespace {

// The mt19937 sequence is fixed by the C++ standard, so a given seed yields the same bytes on
// every run and a failure can be repeated. Different seeds give the different files that some
// tests need to tell apart.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

// Two cells of one leaf page made to share bytes: the file opens and reads, and only the
// check on open finds it.
std::string WithOverlappingCells(std::string db) {
  // SQLite keeps the page size big-endian in bytes 16 and 17 of its header, so 0x10 0x00 gives
  // 4096. Without the unsigned casts a byte of 0x80 or more would be sign-extended and spoil the
  // result.
  const size_t pageSize = (static_cast<unsigned char>(db[16]) << 8) | static_cast<unsigned char>(db[17]);
  // Begins at the second page because the first one opens with the file header, which puts its
  // page type byte at a different offset. The bound admits whole pages only.
  for (size_t page = pageSize; page + pageSize <= db.size(); page += pageSize)
    if (db[page] == 0x0a) {  // an index leaf, as rows of a table keyed by text are
      // A leaf page has an 8-byte header followed by two-byte cell offsets. Copying the first
      // offset over the second makes both entries point at the same cell, while the header and the
      // rest of the page stay valid.
      db[page + 10] = db[page + 8];
      db[page + 11] = db[page + 9];
      return db;
    }
  // ADD_FAILURE records the failure and carries on, which a function returning a string needs: the
  // ASSERT macros contain a plain return and would not compile here.
  ADD_FAILURE() << "no leaf page";
  return db;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// A real save big enough to span many pages, cut short.
TEST_F(StoreTest, DamagedFileIsSetAsideWithAWarningAndAFreshStoreStarts) {
  {
    // The inner scope closes the store before its file is read below.
    auto s = Open();
    for (int i = 0; i < 300; ++i) s->SaveString("key" + std::to_string(i), std::string(100, 'x'));
  }
  const std::string realDb = ReadFile(DbPath());
  // 300 values of 100 characters come to at least 30000 bytes, so this bound holds easily unless
  // the saves did not reach the file.
  ASSERT_GT(realDb.size(), 8192u);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The cuts fail in different ways: half a save keeps a whole SQLite header but lacks later
  // pages, while 60 bytes end inside the 100-byte header itself.
  const Case cases[] = {
      {"random bytes", RandomBytes(8192, 7)},
      {"a real save cut in half", realDb.substr(0, realDb.size() / 2)},
      {"a real save cut inside its header", realDb.substr(0, 60)},
      {"a real save with a broken page", WithOverlappingCells(realDb)},
      {"a text file", "MusicOn=true\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty directory for each case keeps the count of files set aside at one, and keeps the
    // score saved by the case before out of this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WriteFile(DbPath(), c.bytes);
    warnings.clear();
    {
      auto s = Open();
      // Fatal, since the lines below index warnings[0]. It leaves the whole test, so the cases
      // after a failing one do not run.
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_TRUE(Contains(warnings[0], "damaged")) << warnings[0];
      EXPECT_TRUE(Contains(warnings[0], "fresh store")) << warnings[0];
      EXPECT_FALSE(Contains(warnings[0], "\n")) << "one log line";
      auto aside = DamagedFiles();
      ASSERT_EQ(aside.size(), 1u);
      // DamagedFiles() returns full paths, so the warning has to name the complete path and not
      // just the file name.
      EXPECT_TRUE(Contains(warnings[0], aside[0])) << warnings[0];
      EXPECT_EQ(ReadFile(aside[0]), c.bytes);  // kept as it was, for whoever wants to look
      EXPECT_TRUE(s->persistent());
      EXPECT_TRUE(s->Entries().empty());
      s->SaveInt("global_score", 3);
    }
    // A second open finds the score, and the warning count stays at one: the fresh store reached
    // the disk and passes the check that its predecessor failed.
    EXPECT_EQ(Open()->LoadInt("global_score"), 3);
    EXPECT_EQ(warnings.size(), 1u);
  }
}

// Setting a file aside has to pick a name that is still free, even when two opens follow each
// other closely.
TEST_F(StoreTest, ASecondDamagedFileNeverOverwritesTheFirst) {
  const std::string first = RandomBytes(4096, 1), second = RandomBytes(4096, 2);
  WriteFile(DbPath(), first);
  // The returned store is dropped at the end of the statement, so nothing holds the file when the
  // second batch of bytes replaces the fresh database.
  Open();
  WriteFile(DbPath(), second);
  Open();
  auto aside = DamagedFiles();
  ASSERT_EQ(aside.size(), 2u);
  // The paths are sorted by name, which need not be the order of the damage, so each content is
  // looked for in both files.
  std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
  EXPECT_NE(std::find(contents.begin(), contents.end(), first), contents.end());
  EXPECT_NE(std::find(contents.begin(), contents.end(), second), contents.end());
}

// Something else overwrites the file while the game runs; the next statement notices.
TEST_F(StoreTest, FileDamagedWhileOpenIsSetAsideAtTheNextStatement) {
  // Either kind of statement may be the first to meet the damage, and each has to recover by
  // itself.
  for (bool saveFirst : {false, true}) {
    SCOPED_TRACE(saveFirst ? "next statement is a save" : "next statement is a load");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    warnings.clear();
    {
      auto s = Open();
      s->SaveInt("global_score", 100);
      s->SaveBool("MusicOn", false);
      EXPECT_EQ(s->LoadInt("global_score"), 100);
      // Truncating and rewriting keeps the same file under the path, so the handle the store
      // already holds sees the random bytes.
      WriteFile(DbPath(), RandomBytes(8192, 3));
      if (saveFirst) {
        // The save that discovers the damage must not be lost: its value has to be readable from
        // the fresh store straight away.
        s->SaveFloat("Sensibility", 0.5f);
        EXPECT_EQ(s->LoadFloat("Sensibility"), 0.5f);
      } else {
        // The 100 saved earlier went away with the damaged file, so the load yields its default of
        // -1.
        EXPECT_EQ(s->LoadInt("global_score", -1), -1);
        s->SaveFloat("Sensibility", 0.5f);
      }
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_TRUE(Contains(warnings[0], "damaged")) << warnings[0];
      EXPECT_EQ(DamagedFiles().size(), 1u);
      EXPECT_FALSE(s->Exists("MusicOn"));
    }
    auto s = Open();
    // Only the value saved after the damage is listed; global_score and MusicOn are gone for good.
    EXPECT_EQ(s->PrintText(), "Sensibility\tfloat\t0.5\n");
    EXPECT_EQ(warnings.size(), 1u);
  }
}

// Rows written by something other than the store: each bad one reads as missing, once warned.
TEST_F(StoreTest, AnUnreadableValueTakesNoOtherKeyWithIt) {
  // Creates the table through the store and closes it again, so the raw connection has an entries
  // table to insert into.
  Open()->SaveInt("global_score", 7);
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath().c_str(), &raw), SQLITE_OK);
  // The rows satisfy SQLite but not the store. 4294967296 is 2^32, which cut to 32 bits would read
  // as a plausible 0, so it has to count as missing instead. 'zz_after' sorts behind the bad keys
  // and shows that the listing carries on past them.
  ASSERT_EQ(sqlite3_exec(raw,
                         "INSERT INTO entries VALUES ('bad_int', 'int', 'seven'), ('wide_int', 'int', 4294967296),"
                         "('bad_bool', 'bool', 7), ('bad_float', 'float', x'00'), ('bad_string', 'string', 5),"
                         "('bad_type', 'colour', 1), (char(0) || 'nul' || char(10), 'x', 1), ('zz_after', 'bool', 1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);

  auto s = Open();
  EXPECT_TRUE(warnings.empty()) << "nothing is wrong with the file itself";
  // The explicit length of 5 keeps the leading nul; built from the bare literal, the string would
  // stop there and be empty.
  const std::string bad[] = {"bad_int", "wide_int", "bad_bool", "bad_float", "bad_string", "bad_type",
                             std::string("\0nul\n", 5)};
  for (int pass = 0; pass < 2; ++pass)
    for (const std::string& key : bad) {
      SCOPED_TRACE(key);
      EXPECT_FALSE(s->Exists(key));
      EXPECT_EQ(s->TypeOf(key), std::nullopt);
      EXPECT_EQ(s->LoadInt(key, -3), -3);
      EXPECT_EQ(s->LoadBool(key, true), true);
    }
  EXPECT_EQ(s->PrintText(), "global_score\tint\t7\nzz_after\tbool\ttrue\n");
  // Seven bad keys are each read four times in both passes, 56 reads plus the listing, and still
  // give seven warnings.
  ASSERT_EQ(warnings.size(), std::size(bad)) << "one warning per bad key, not per load";
  EXPECT_TRUE(Contains(warnings[0], "\"bad_int\"")) << warnings[0];
  EXPECT_TRUE(Contains(warnings.back(), "\"\\x00nul\\x0a\"")) << "a key is shown on one printable line: " << warnings.back();

  s->SaveBool("bad_bool", true);  // saving again repairs the key
  EXPECT_EQ(s->LoadBool("bad_bool"), true);
}

TEST_F(StoreTest, UnwritableDirectoryFallsBackToMemoryAndSaysSo) {
  // A regular file stands where a parent directory would be needed, so creating the store's
  // directory fails whatever rights the user has.
  WriteFile(dir + "/not-a-dir", "x");
  auto s = Open(dir + "/not-a-dir/velmora");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Contains(warnings[0], "in-memory")) << warnings[0];
  EXPECT_FALSE(s->persistent());
  s->SaveInt("Difficulty", 2);
  s->SaveString("name", "ana");
  EXPECT_EQ(s->LoadInt("Difficulty"), 2);
  EXPECT_EQ(s->PrintText(), "Difficulty\tint\t2\nname\tstring\tana\n");
  // The fallback is announced once; saves and loads in memory add no further warnings.
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(StoreTest, ReadOnlyDirectoryWithAnExistingSaveFallsBackToMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  Open()->SaveInt("Difficulty", 2);
  // The database file keeps its own mode. What is lost is the right to create or remove files
  // beside it, which SQLite needs for its journal.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  auto s = Open();
  // Restored before the first assertion can leave the test, because TearDown() must be able to
  // delete what is inside the directory.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Contains(warnings[0], "in-memory")) << warnings[0];
  // Saves 0 over the 2 on disk and loads with -1 as default, so neither the old value nor a
  // missing one can pass for the new one.
  s->SaveInt("Difficulty", 0);
  EXPECT_EQ(s->LoadInt("Difficulty", -1), 0);
}

TEST_F(StoreTest, ServiceSendsTheStoreWarningsToTheEngineLog) {
  velmora::Engine e;
  WriteFile(DbPath(), RandomBytes(4096, 5));
  auto* service = velmora::StoreService::Install(e, dir);
  ASSERT_EQ(e.GetService<velmora::StoreService>(), service);
  // The store found through the engine is the very member of the service, not a second instance on
  // the same directory.
  ASSERT_EQ(e.GetService<Store>(), &service->store);
  ASSERT_EQ(e.log.lines().size(), 1u);
  EXPECT_EQ(e.log.lines()[0].level, velmora::Log::Level::Warning);
  EXPECT_TRUE(Contains(e.log.lines()[0].text, "damaged"));
  service->store.SaveBool("SfxOn", true);
  // Opens a second store while the service still holds the first, so the save has to be visible to
  // others without a close.
  EXPECT_TRUE(Store(dir).LoadBool("SfxOn"));
}

TEST_F(StoreTest, AnotherProgramsDatabaseIsSetAsideUntouched) {
  struct Case {
    const char* what;
    const char* sql;
  };
  // These are all sound SQLite files, so the schema is what must give them away. A table called
  // entries is not enough: the second case has a fitting one next to a foreign table, and in the
  // third an insert that gives no owner would be refused.
  const Case cases[] = {
      {"another program's tables", "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES ('a', '1')"},
      {"our table beside others", "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
                                  "WITHOUT ROWID; CREATE TABLE notes(x)"},
      {"our table with an extra NOT NULL column",
       "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value, owner TEXT NOT NULL)"},
      {"our table missing a column", "CREATE TABLE entries(key TEXT PRIMARY KEY, value)"},
      {"a view named like our table", "CREATE TABLE t(x); CREATE VIEW entries AS SELECT x AS key FROM t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    // Read after the raw connection is closed, so that this is the final content to compare the
    // set-aside file with.
    const std::string before = ReadFile(DbPath());
    warnings.clear();
    {
      auto s = Open();
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_TRUE(Contains(warnings[0], "not a Velmora store")) << warnings[0];
      // Foreign files get the same file name prefix as damaged ones; only the wording of the
      // warning differs.
      auto aside = DamagedFiles();
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(ReadFile(aside[0]), before) << "never altered, not even by our table";
      s->SaveInt("global_score", 3);
      EXPECT_EQ(s->LoadInt("global_score"), 3) << "saves work in the fresh store";
    }
    EXPECT_EQ(Open()->LoadInt("global_score"), 3);
    EXPECT_EQ(warnings.size(), 1u) << "the fresh store is ours";
  }
}

TEST_F(StoreTest, AReadOnlyStoreNeverChangesAnything) {
  // Nothing there: nothing made.
  std::string missing = dir + "/none/velmora";
  EXPECT_EQ(Store(Store::ReadOnly{}, missing).PrintText(), "");
  EXPECT_FALSE(std::filesystem::exists(dir + "/none"));

  Open()->SaveInt("Difficulty", 2);
  {
    // Built directly because Open() has no read-only form; the callback feeds the same warnings
    // vector.
    Store s(Store::ReadOnly{}, dir, [this](const std::string& w) { warnings.push_back(w); });
    EXPECT_EQ(s.PrintText(), "Difficulty\tint\t2\n");
    s.SaveInt("Difficulty", 0);
    EXPECT_EQ(s.LoadInt("Difficulty"), 2) << "saves are refused";
  }
  // A writable open still reads 2, so the refused save was not written later, for instance on
  // closing.
  EXPECT_EQ(Open()->LoadInt("Difficulty"), 2);

  // A damaged file is reported and stays where it is.
  const std::string junk = RandomBytes(4096, 9);
  WriteFile(DbPath(), junk);
  warnings.clear();
  Store s(Store::ReadOnly{}, dir, [this](const std::string& w) { warnings.push_back(w); });
  EXPECT_EQ(s.PrintText(), "");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Contains(warnings[0], "left as it is")) << warnings[0];
  EXPECT_TRUE(DamagedFiles().empty());
  EXPECT_EQ(ReadFile(DbPath()), junk);
}

TEST_F(StoreTest, RowsOutOfKeyOrderAreDamageNotSavesThatVanish) {
  // Sorted as another collation, then declared as ours: only the full check notices, and in
  // such a file a save of "Zebra" finds no row to replace and is never read back.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath().c_str(), &raw), SQLITE_OK);
  // NOCASE stores the rows as apple, Banana, cherry, Date, Zebra. Plain byte order would be
  // Banana, Date, Zebra, apple, cherry, as capitals come first. Editing the schema text changes
  // the declared order without moving a row, so a search by key can go down the wrong side of the
  // tree.
  ASSERT_EQ(sqlite3_exec(raw,
                         "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE, type TEXT NOT NULL, value)"
                         " WITHOUT ROWID;"
                         "INSERT INTO entries VALUES ('apple','int',1), ('Banana','int',2), ('cherry','int',3),"
                         " ('Date','int',4), ('Zebra','int',6);"
                         "PRAGMA writable_schema=ON;"
                         "UPDATE sqlite_schema SET sql = 'CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL,"
                         " type TEXT NOT NULL, value) WITHOUT ROWID' WHERE name = 'entries'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  auto s = Open();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Contains(warnings[0], "damaged")) << warnings[0];
  EXPECT_EQ(DamagedFiles().size(), 1u);
  for (const char* key : {"apple", "Banana", "Zebra"}) {
    s->SaveInt(key, 70);
    EXPECT_EQ(s->LoadInt(key, -1), 70) << key;
  }
}
