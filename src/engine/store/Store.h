#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

// The saved settings and progress: typed values (bool, int32, float, string) under string
// keys, in one SQLite file <dir>/velmora.db. Every save is one committed transaction, synced
// to disk before it returns, so a value saved survives the process being killed right after.
//
// The store never throws and never takes the game down with it:
// - a file that is not a database or is corrupt (found by the check on open, or by any later
//   statement), and a database that is not ours (other tables, or our table with other
//   columns), is renamed aside to velmora.db.damaged-<UTC time>, never altered, and a fresh
//   store starts;
// - a float that is not finite is never saved, and one found stored reads as missing;
// - a row whose value cannot be read as its type reads as missing, and other keys stay;
// - a directory that cannot be written makes it an in-memory store for this run.
// Each of these writes one warning through the callback given at open.
class Store {
 public:
  enum class Type { Bool, Int, Float, String };
  struct Entry {
    std::string key;
    Type type;
    std::string value;  // as PrintText writes it: true/false, decimal, shortest float, raw text
  };
  using WarningFn = std::function<void(const std::string&)>;
  struct Memory {};  // tag: a store that lives only as long as the object (tests, tools)
  struct ReadOnly {};  // tag: look, never touch (no folder made, no file written or set aside)

  static constexpr const char* FILE_NAME = "velmora.db";

  // Opens (creating the directory and the file if needed) <dir>/velmora.db. What it creates
  // is the player's alone: folders 0700, the file 0600.
  explicit Store(const std::string& dir, WarningFn warn = {});
  // Opens an existing <dir>/velmora.db to read it; a missing, damaged or foreign file gives
  // an empty store (with a warning for the last two) and is left exactly as it is.
  Store(ReadOnly, const std::string& dir, WarningFn warn = {});
  // An in-memory store on purpose; nothing is kept, nothing is warned about.
  explicit Store(Memory, WarningFn warn = {});
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // $XDG_DATA_HOME/velmora when that is set to an absolute path, else $HOME/.local/share/velmora.
  // Only computes the path; opening a Store creates the directories.
  static std::string DefaultSaveDir();
  // "bool", "int", "float" or "string".
  static const char* TypeName(Type type);

  // True when the key holds a readable value of any type.
  bool Exists(const std::string& key);
  // The stored value, or `def` when the key is missing, unreadable or holds another type
  // (a key is always loaded as the type it was saved with; a mismatch is not logged).
  bool LoadBool(const std::string& key, bool def = false);
  int32_t LoadInt(const std::string& key, int32_t def = 0);
  float LoadFloat(const std::string& key, float def = 0);
  std::string LoadString(const std::string& key, std::string def = "");
  // Each save replaces the key's value and type, committed before it returns.
  void SaveBool(const std::string& key, bool value);
  void SaveInt(const std::string& key, int32_t value);
  void SaveFloat(const std::string& key, float value);
  void SaveString(const std::string& key, const std::string& value);
  // Removing a missing key does nothing.
  void Delete(const std::string& key);
  std::optional<Type> TypeOf(const std::string& key);

  // Every readable key, sorted by key (byte order, which is code point order for UTF-8).
  std::vector<Entry> Entries();
  // One line per entry: KEY<TAB>TYPE<TAB>VALUE<LF>. Backslash, tab, CR and LF inside a key
  // or a string value are written as \\, \t, \r and \n so that each key stays on one line.
  std::string PrintText();

  // The database file; empty for an in-memory store.
  const std::string& path() const { return path_; }
  // False when values will not outlive this object (in-memory, on purpose or as a fallback).
  bool persistent() const { return !path_.empty(); }

 private:
  using Value = std::variant<bool, int32_t, float, std::string>;  // index == Type
  enum class Opened { ok, damaged, unusable };

  Opened OpenFile(std::string& reason, bool readOnly = false);
  Opened CheckShape(std::string& reason);
  Opened Prepare(std::string& reason);
  void OpenMemory();
  void Close();
  void FallBackToMemory(const std::string& reason);
  // The file turned out damaged: set it aside and start fresh (or fall back to memory).
  void RecoverFromDamage(const std::string& reason);
  bool SetAside(std::string& movedTo, std::string& error);

  std::optional<Value> Read(const std::string& key);
  std::optional<Value> Decode(sqlite3_stmt* row, int typeColumn, const std::string& key);
  void Write(const std::string& key, const Value& value);
  void Warn(const std::string& text);
  bool IsDamage(int rc) const;

  WarningFn warn_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  bool readOnly_ = false;
  std::set<std::string> reportedUnreadable_;  // warn once per key, not on every load
};

}  // namespace velmora
