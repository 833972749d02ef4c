#include "engine/store/Store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Statements take keys and values as bound parameters only.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS entries("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* SELECT_ONE = "SELECT type, value FROM entries WHERE key = ?1";
constexpr const char* SELECT_ALL = "SELECT key, type, value FROM entries ORDER BY key";
constexpr const char* UPSERT =
    "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* REMOVE = "DELETE FROM entries WHERE key = ?1";

std::string ColumnText(sqlite3_stmt* s, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string FloatText(float f) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, f);  // shortest text that reads back the same
  return std::string(buf, result.ptr);
}

std::string ValueText(const std::variant<bool, int32_t, float, std::string>& v) {
  switch (v.index()) {
    case 0: return std::get<bool>(v) ? "true" : "false";
    case 1: return std::to_string(std::get<int32_t>(v));
    case 2: return FloatText(std::get<float>(v));
    default: return std::get<std::string>(v);
  }
}

std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

// Like fs::create_directories, but each folder it makes is 0700: a fresh $XDG_DATA_HOME
// holds the player's data and nobody else's business.
bool MakePrivateDirectories(const fs::path& dir, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  fs::path parent = dir.parent_path();
  if (!parent.empty() && parent != dir && !MakePrivateDirectories(parent, error)) return false;
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = std::strerror(errno);
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    error = "not a directory";
    return false;
  }
  return true;
}

// Files SQLite may keep beside the database; they belong to it and move with it.
constexpr const char* SIDE_FILES[] = {"-journal", "-wal", "-shm"};

}  // namespace

Store::Store(const std::string& dir, WarningFn warn) : warn_(std::move(warn)) {
  path_ = (fs::path(dir) / FILE_NAME).string();
  std::string error;
  if (!dir.empty() && !MakePrivateDirectories(dir, error)) {
    FallBackToMemory("cannot create the directory: " + error);
    return;
  }
  // SQLite would make the file readable by everyone; it is made first, for the player alone.
  int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  std::string reason;
  switch (OpenFile(reason)) {
    case Opened::ok: break;
    case Opened::damaged: RecoverFromDamage(reason); break;
    case Opened::unusable: FallBackToMemory(reason); break;
  }
}

Store::Store(Memory, WarningFn warn) : warn_(std::move(warn)) { OpenMemory(); }

Store::Store(ReadOnly, const std::string& dir, WarningFn warn) : warn_(std::move(warn)), readOnly_(true) {
  path_ = (fs::path(dir) / FILE_NAME).string();
  std::error_code ec;
  if (!fs::is_regular_file(path_, ec)) return;  // nothing saved yet: nothing to show
  std::string reason;
  if (OpenFile(reason, true) != Opened::ok)
    Warn("Saved data at " + path_ + " cannot be read (" + reason + "); it is left as it is.");
}

Store::~Store() { Close(); }

std::string Store::DefaultSaveDir() {
  // Relative XDG paths are invalid and ignored, as are empty ones.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "velmora").string();
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) home = h;
  if (home.empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  if (home.empty()) home = ".";
  return (fs::path(home) / ".local" / "share" / "velmora").string();
}

const char* Store::TypeName(Type type) {
  switch (type) {
    case Type::Bool: return "bool";
    case Type::Int: return "int";
    case Type::Float: return "float";
    case Type::String: return "string";
  }
  return "?";
}

// --- opening ---

Store::Opened Store::OpenFile(std::string& reason, bool readOnly) {
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Close();
    return Opened::unusable;
  }
  sqlite3_extended_result_codes(db_, 1);
  if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
    reason = "the file is read-only";
    Close();
    return Opened::unusable;
  }
  sqlite3_busy_timeout(db_, 2000);  // another copy of the game may be mid-save

  // Before anything is written: a file of another program is set aside untouched.
  if (Opened shape = CheckShape(reason); shape != Opened::ok) {
    Close();
    return shape;
  }
  if (readOnly) return Prepare(reason);

  auto fail = [&](int code, const std::string& what) {
    reason = what + ": " + sqlite3_errmsg(db_);
    Opened result = IsDamage(code) ? Opened::damaged : Opened::unusable;
    Close();
    return result;
  };

  // A rollback journal with full sync: each save is on disk when its commit returns, so it
  // survives a crash of the process and a loss of power. And unlike WAL, each transaction
  // re-reads the file header, so a file clobbered by something else is noticed at once.
  rc = sqlite3_exec(db_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "opening");

  sqlite3_stmt* check = nullptr;
  // The full check, not quick_check: a file whose rows are out of key order passes the quick
  // one, and there a save finds no row to replace, adds another and reads back the old one.
  // A save file is a few kilobytes, so the difference in time is nothing.
  rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "integrity_check");
  std::string firstProblem;  // a sound file gives the one row "ok"
  while ((rc = sqlite3_step(check)) == SQLITE_ROW)
    if (std::string line = ColumnText(check, 0); firstProblem.empty() && line != "ok") firstProblem = line;
  sqlite3_finalize(check);
  for (char& c : firstProblem)
    if (c == '\n') c = ' ';  // the warning is one log line
  if (rc != SQLITE_DONE) return fail(rc, "integrity_check");
  if (!firstProblem.empty()) {
    reason = "integrity_check: " + firstProblem;
    Close();
    return Opened::damaged;
  }

  // Creating the table and stamping the version is also the proof that saves can be written
  // here: a directory that refuses the journal fails now, not at the first save.
  std::string setup = std::string("BEGIN IMMEDIATE; ") + SCHEMA + "; PRAGMA user_version=1; COMMIT";
  rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    reason = "creating the table: " + message;
    Opened result = IsDamage(rc) ? Opened::damaged : Opened::unusable;
    Close();
    return result;
  }
  return Prepare(reason);
}

Store::Opened Store::CheckShape(std::string& reason) {
  // Ours is empty (new) or holds the one table, with its three columns and nothing more.
  std::vector<std::string> objects, columns;
  auto collect = [this](const char* sql, int column, std::vector<std::string>& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) out.push_back(ColumnText(stmt, column));
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  };
  int rc = collect("SELECT type || ' ' || name FROM sqlite_schema ORDER BY name", 0, objects);
  if (rc == SQLITE_OK && !objects.empty()) rc = collect("PRAGMA table_info(entries)", 1, columns);
  if (rc != SQLITE_OK) {
    reason = std::string("reading its tables: ") + sqlite3_errmsg(db_);
    return IsDamage(rc) ? Opened::damaged : Opened::unusable;
  }
  if (objects.empty()) return Opened::ok;
  const std::vector<std::string> ours = {"key", "type", "value"};
  if (objects != std::vector<std::string>{"table entries"} || columns != ours) {
    std::string found;
    for (auto& o : objects) found += (found.empty() ? "" : ", ") + o;
    reason = "not a Velmora store: it holds " + found.substr(0, 200);
    return Opened::damaged;
  }
  return Opened::ok;
}

Store::Opened Store::Prepare(std::string& reason) {
  for (auto [sql, stmt] : {std::pair{SELECT_ONE, &select_}, {SELECT_ALL, &all_}, {UPSERT, &upsert_},
                           {REMOVE, &delete_}}) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) {
      // A table of ours with other columns: some other program's file sits at our path.
      reason = std::string("not a Velmora store: ") + sqlite3_errmsg(db_);
      Opened result = IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR ? Opened::damaged : Opened::unusable;
      Close();
      return result;
    }
  }
  return Opened::ok;
}

void Store::OpenMemory() {
  std::string reason;
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, SCHEMA, nullptr, nullptr, nullptr) != SQLITE_OK || Prepare(reason) != Opened::ok) {
    // Nothing left to fall back to: every load returns its default, every save is dropped.
    Warn(std::string("Cannot create an in-memory store: ") + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    Close();
  }
}

void Store::Close() {
  for (sqlite3_stmt** s : {&select_, &all_, &upsert_, &delete_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Store::FallBackToMemory(const std::string& reason) {
  Close();
  Warn("Cannot keep saved data at " + path_ + " (" + reason +
       "); using an in-memory store, so settings and progress will not be kept after this run.");
  path_.clear();
  OpenMemory();
}

void Store::RecoverFromDamage(const std::string& reason) {
  Close();
  reportedUnreadable_.clear();
  if (readOnly_) {
    Warn("Saved data at " + path_ + " is damaged (" + reason + "); it is left as it is.");
    return;
  }
  if (!persistent()) {
    OpenMemory();
    return;
  }
  std::string movedTo, error;
  if (!SetAside(movedTo, error)) {
    FallBackToMemory("the file is damaged (" + reason + ") and could not be moved aside: " + error);
    return;
  }
  Warn("Saved data at " + path_ + " is damaged (" + reason + "); moved it to " + movedTo +
       " and started a fresh store.");
  std::string again;
  if (OpenFile(again) != Opened::ok) FallBackToMemory(again);
}

bool Store::SetAside(std::string& movedTo, std::string& error) {
  const std::string base = path_ + ".damaged-" + UtcStamp();
  auto taken = [](const std::string& p) {
    std::error_code ec;
    if (fs::exists(p, ec)) return true;
    for (const char* side : SIDE_FILES)
      if (fs::exists(p + side, ec)) return true;
    return false;
  };
  // Never overwrite an earlier damaged file, even one from the same second.
  movedTo = base;
  for (int n = 2; taken(movedTo); ++n) movedTo = base + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(path_, movedTo, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // A journal left by the damaged file must not be played back into the fresh one.
  for (const char* side : SIDE_FILES) {
    if (!fs::exists(path_ + side, ec)) continue;
    fs::rename(path_ + side, movedTo + side, ec);
    if (ec) fs::remove(path_ + side, ec);
  }
  return true;
}

// --- reading ---

bool Store::IsDamage(int rc) const {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::optional<Store::Value> Store::Decode(sqlite3_stmt* row, int typeColumn, const std::string& key) {
  // The value sits right after the type name. Its storage class is read before any
  // conversion, which would change it.
  const std::string type = ColumnText(row, typeColumn);
  const int col = typeColumn + 1;
  const int storage = sqlite3_column_type(row, col);
  std::string problem;
  if (type == "bool") {
    sqlite3_int64 v = sqlite3_column_int64(row, col);
    if (storage == SQLITE_INTEGER && (v == 0 || v == 1)) return Value{v == 1};
    problem = "a bool that is not 0 or 1";
  } else if (type == "int") {
    sqlite3_int64 v = sqlite3_column_int64(row, col);
    if (storage == SQLITE_INTEGER && v >= std::numeric_limits<int32_t>::min() &&
        v <= std::numeric_limits<int32_t>::max())
      return Value{static_cast<int32_t>(v)};
    problem = "an int that is not a 32-bit integer";
  } else if (type == "float") {
    // SQLite stores a NaN as NULL. A value that is not finite is never saved: it is no
    // setting (a NaN look sensitivity made level 1 unwinnable), so it reads as missing.
    double v = sqlite3_column_double(row, col);
    if (storage == SQLITE_FLOAT && std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
      return Value{static_cast<float>(v)};
    problem = storage == SQLITE_FLOAT || storage == SQLITE_NULL ? "a float that is not finite" : "a float that is not a number";
  } else if (type == "string") {
    if (storage == SQLITE_TEXT) return Value{ColumnText(row, col)};
    problem = "a string that is not text";
  } else {
    problem = "unknown type \"" + type + "\"";
  }
  if (reportedUnreadable_.insert(key).second)
    Warn("Saved value of \"" + key + "\" is unreadable (" + problem + "); it reads as missing until saved again.");
  return std::nullopt;
}

std::optional<Store::Value> Store::Read(const std::string& key) {
  if (!db_) return std::nullopt;
  BindText(select_, 1, key);
  int rc = sqlite3_step(select_);
  std::optional<Value> value;
  if (rc == SQLITE_ROW) value = Decode(select_, 0, key);
  std::string message = sqlite3_errmsg(db_);
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return value;
  if (IsDamage(rc))
    RecoverFromDamage(message);
  else
    Warn("Cannot read saved value \"" + key + "\": " + message);
  return std::nullopt;
}

bool Store::Exists(const std::string& key) { return Read(key).has_value(); }

std::optional<Store::Type> Store::TypeOf(const std::string& key) {
  auto v = Read(key);
  if (!v) return std::nullopt;
  return static_cast<Type>(v->index());
}

bool Store::LoadBool(const std::string& key, bool def) {
  auto v = Read(key);
  return v && std::holds_alternative<bool>(*v) ? std::get<bool>(*v) : def;
}

int32_t Store::LoadInt(const std::string& key, int32_t def) {
  auto v = Read(key);
  return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : def;
}

float Store::LoadFloat(const std::string& key, float def) {
  auto v = Read(key);
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : def;
}

std::string Store::LoadString(const std::string& key, std::string def) {
  auto v = Read(key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : def;
}

std::vector<Store::Entry> Store::Entries() {
  std::vector<Entry> out;
  if (!db_) return out;
  int rc;
  while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
    std::string key = ColumnText(all_, 0);
    if (auto v = Decode(all_, 1, key))
      out.push_back({std::move(key), static_cast<Type>(v->index()), ValueText(*v)});
  }
  std::string message = sqlite3_errmsg(db_);
  sqlite3_reset(all_);
  if (rc == SQLITE_DONE) return out;
  if (IsDamage(rc))
    RecoverFromDamage(message);
  else
    Warn("Cannot list saved values: " + message);
  return {};  // a partial list would misreport what is saved
}

std::string Store::PrintText() {
  std::string out;
  for (const Entry& e : Entries()) out += Escaped(e.key) + '\t' + TypeName(e.type) + '\t' + Escaped(e.value) + '\n';
  return out;
}

// --- writing ---

void Store::Write(const std::string& key, const Value& value) {
  if (value.index() == 2 && !std::isfinite(std::get<float>(value))) {
    Warn("Cannot save \"" + key + "\": " + FloatText(std::get<float>(value)) + " is not a finite number.");
    return;
  }
  // A save that finds the file damaged lands in the fresh store that replaces it.
  for (int attempt = 0; attempt < 2 && db_; ++attempt) {
    BindText(upsert_, 1, key);
    sqlite3_bind_text(upsert_, 2, TypeName(static_cast<Type>(value.index())), -1, SQLITE_STATIC);
    switch (value.index()) {
      case 0: sqlite3_bind_int(upsert_, 3, std::get<bool>(value) ? 1 : 0); break;
      case 1: sqlite3_bind_int(upsert_, 3, std::get<int32_t>(value)); break;
      case 2: sqlite3_bind_double(upsert_, 3, std::get<float>(value)); break;
      default: BindText(upsert_, 3, std::get<std::string>(value));
    }
    int rc = sqlite3_step(upsert_);
    std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE) {
      reportedUnreadable_.erase(key);
      return;
    }
    if (!IsDamage(rc)) {
      Warn("Cannot save \"" + key + "\": " + message);
      return;
    }
    RecoverFromDamage(message);
  }
}

void Store::SaveBool(const std::string& key, bool value) { Write(key, Value{value}); }
void Store::SaveInt(const std::string& key, int32_t value) { Write(key, Value{value}); }
void Store::SaveFloat(const std::string& key, float value) { Write(key, Value{value}); }
void Store::SaveString(const std::string& key, const std::string& value) { Write(key, Value{value}); }

void Store::Delete(const std::string& key) {
  for (int attempt = 0; attempt < 2 && db_; ++attempt) {
    BindText(delete_, 1, key);
    int rc = sqlite3_step(delete_);
    std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
    if (rc == SQLITE_DONE) {
      reportedUnreadable_.erase(key);
      return;
    }
    if (!IsDamage(rc)) {
      Warn("Cannot delete \"" + key + "\": " + message);
      return;
    }
    RecoverFromDamage(message);
    return;  // the fresh store has no such key
  }
}

void Store::Warn(const std::string& text) {
  if (!warn_) return;
  // One printable line whatever a damaged or foreign file holds in its keys and names (a
  // NUL would cut the line, a line break split it).
  static const char* hex = "0123456789abcdef";
  std::string line;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      line += "\\x";
      line += hex[u >> 4];
      line += hex[u & 15];
    } else {
      line += c;
    }
  }
  warn_(line);
}

}  // namespace velmora
