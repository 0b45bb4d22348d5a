#include "platform/engine/Preferences.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "core/Log.h"
#include "platform/engine/Device.h"
#include "platform/engine/StoreCommits.h"

namespace engine {
namespace {

using zolb::core::Log;

std::string Error(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Runs SQL that returns no rows, leaving the error with the connection.
bool Run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The file as an SQLite URI that reads it as it stands on disk. Every byte but the plainest is
// percent-encoded, so no character of the path can add a query parameter of its own.
std::string ImmutableUri(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

bool IsDamage(int code) { return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB; }

// quick_check reads every page, so a damaged file is found at the start and not at a later
// read. Answers SQLITE_OK, or SQLITE_CORRUPT with the checker's findings, or the error.
int QuickCheck(sqlite3* db, std::string& problem) {
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  if (rc == SQLITE_ROW) {
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    rc = verdict && std::string(verdict) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    if (rc != SQLITE_OK) problem = verdict ? verdict : "unreadable";
  } else {
    rc = sqlite3_extended_errcode(db);
    problem = Error(db);
  }
  sqlite3_finalize(check);
  return rc;
}

// What stands at the store's place when it is no file SQLite may open: a folder, a FIFO (which
// would block the open), a device, a link to nothing (through which SQLite would create a file
// somewhere else). None while nothing is there, or a file or a link to one.
std::optional<std::string> NotAFile(const std::string& path) {
  std::error_code ec;
  const auto link = std::filesystem::symlink_status(path, ec);
  if (!std::filesystem::exists(link)) return std::nullopt;
  const auto target = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(target)) return "a link to nothing";
  if (!std::filesystem::is_regular_file(target)) return "not a file";
  return std::nullopt;
}

// Whether the sound database holds the tables of another program (or of a store of another
// layout): anything but an empty file or one whose "prefs" is a table of exactly our columns.
// Writing into it would change data that is not ours, and every read would fail.
bool OfAnotherProgram(sqlite3* db, std::string& problem) {
  sqlite3_stmt* query = nullptr;
  std::string prefsType, columns;
  bool anything = false;
  if (sqlite3_prepare_v2(db, "SELECT name, type FROM sqlite_master", -1, &query, nullptr) == SQLITE_OK) {
    while (sqlite3_step(query) == SQLITE_ROW) {
      anything = true;
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
      if (name && std::string(name) == "prefs") prefsType = reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
    }
  }
  sqlite3_finalize(query);
  if (!anything) return false;
  if (prefsType != "table") {
    problem = prefsType.empty() ? "it holds no preferences" : "its preferences are a " + prefsType;
    return true;
  }
  if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1, &query, nullptr) == SQLITE_OK) {
    while (sqlite3_step(query) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
      columns += std::string(columns.empty() ? "" : ",") + (name ? name : "");
    }
  }
  sqlite3_finalize(query);
  if (columns == "key,type,value") return false;
  problem = "its preferences have the columns " + columns;
  return true;
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path, Access access) : path_(std::move(path)) {
  if (access == Access::ReadOnly) {
    const Outcome outcome = OpenCopy();
    if (outcome == Outcome::Ready) return;
    Log::Warning("Preference store " + path_ + (outcome == Outcome::Unwritable ? " cannot be read: " : Verdict(outcome)) +
                 problem_);
    OpenEmpty();
    return;
  }
  std::error_code ec;
  const auto dir = std::filesystem::path(path_).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  Outcome outcome = OpenFile();
  if (outcome == Outcome::Damaged || outcome == Outcome::OtherProgram) {
    // A file that holds no sound store of ours is kept for inspection under another name, and
    // the game goes on with a fresh store rather than with none.
    Log::Warning("Preference store " + path_ + Verdict(outcome) + problem_);
    const bool otherProgram = outcome == Outcome::OtherProgram;
    if (SetAside()) {
      trouble_.otherProgram = otherProgram;
      outcome = OpenFile();
    }
  }
  if (outcome == Outcome::Ready) return;
  trouble_.notKept = true;
  if (outcome == Outcome::Unwritable) {
    const std::string writeProblem = problem_;
    if (OpenCopy() == Outcome::Ready) {
      Log::Warning("Preference store " + path_ + " cannot be written (" + writeProblem +
                   "): playing from a copy in memory; settings and saves are not kept");
      return;
    }
    Log::Warning("Preference store " + path_ + " cannot be written (" + writeProblem + ") nor read (" + problem_ +
                 "): settings and saves are not kept");
  }
  OpenEmpty();
}

PreferenceStore::~PreferenceStore() {
  flusher_.reset();  // its connection goes first, so that closing the store's own tidies the log
  Close();
}

bool PreferenceStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  Log::Exception(std::string("Preference store: ") + (message ? message : Error(db_)));
  sqlite3_free(message);
  return false;
}

// Damage is what SQLite reports as a file that is no sound database; anything else (no rights,
// no room, a lock, a folder that cannot hold the log) leaves the file as sound as it was.
PreferenceStore::Outcome PreferenceStore::Fail(int code) {
  if (problem_.empty()) problem_ = Error(db_);
  Close();
  return IsDamage(code) ? Outcome::Damaged : Outcome::Unwritable;
}

const char* PreferenceStore::Verdict(Outcome outcome) {
  return outcome == Outcome::OtherProgram ? " belongs to another program: " : " is damaged: ";
}

PreferenceStore::Outcome PreferenceStore::OpenFile() {
  problem_.clear();
  if (const auto what = NotAFile(path_)) {
    problem_ = *what;
    return Outcome::Damaged;
  }
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return Fail(sqlite3_extended_errcode(db_));
  sqlite3_busy_timeout(db_, 2000);
  WatchCommits(db_);
  if (const int rc = QuickCheck(db_, problem_); rc != SQLITE_OK) return Fail(rc);
  if (OfAnotherProgram(db_, problem_)) {
    Close();
    return Outcome::OtherProgram;
  }
  // SQLite opens a file without write rights for reading only, without a word.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    problem_ = "the file is read-only";
    return Fail(SQLITE_READONLY);
  }
  if (!Run(db_, "PRAGMA journal_mode=WAL") || !Run(db_, "PRAGMA synchronous=NORMAL") || !Prepare())
    return Fail(sqlite3_extended_errcode(db_));
  return Outcome::Ready;
}

// Reads the file into a store in memory without changing it. Without a write-ahead log beside
// it, the file is read as it stands on disk, which creates no files next to it; a log is read
// too where SQLite can keep its index (not in a folder without write rights or room).
PreferenceStore::Outcome PreferenceStore::OpenCopy() {
  problem_.clear();
  inMemory_ = true;
  if (const auto what = NotAFile(path_)) {
    problem_ = *what;
    return Outcome::Damaged;
  }
  sqlite3* file = nullptr;
  int rc = SQLITE_CANTOPEN;
  std::error_code ec;
  std::vector<std::string> names = {ImmutableUri(path_)};
  if (std::filesystem::exists(path_ + "-wal", ec)) names.insert(names.begin(), path_);
  for (const std::string& name : names) {
    rc = sqlite3_open_v2(name.c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) rc = QuickCheck(file, problem_);
    if (rc == SQLITE_OK) break;
    if (problem_.empty()) problem_ = Error(file);
    sqlite3_close(file);
    file = nullptr;
    if (IsDamage(rc)) return Outcome::Damaged;
  }
  if (!file) return Outcome::Unwritable;
  problem_.clear();
  if (OfAnotherProgram(file, problem_)) {
    sqlite3_close(file);
    return Outcome::OtherProgram;
  }
  rc = sqlite3_open(":memory:", &db_);
  if (rc == SQLITE_OK) {
    if (sqlite3_backup* copy = sqlite3_backup_init(db_, "main", file, "main")) {
      sqlite3_backup_step(copy, -1);
      sqlite3_backup_finish(copy);
    }
    rc = sqlite3_extended_errcode(db_);
  }
  sqlite3_close(file);
  if (rc != SQLITE_OK || !Prepare()) return Fail(rc != SQLITE_OK ? rc : sqlite3_extended_errcode(db_));
  return Outcome::Ready;
}

void PreferenceStore::OpenEmpty() {
  inMemory_ = true;
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !Prepare()) {
    Log::Exception("Preference store: no store in memory either: " + Error(db_));
    Close();
  }
}

bool PreferenceStore::Prepare() {
  return Run(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)") &&
         sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key = ?1", -1, &select_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, &upsert_, nullptr) == SQLITE_OK;
}

void PreferenceStore::Close() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  select_ = upsert_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool PreferenceStore::SetAside() {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string aside = path_ + ".damaged-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  if (ec) {
    Log::Warning("Preference store " + path_ + " cannot be set aside: " + ec.message());
    return false;
  }
  // The write-ahead log goes along, as it may hold the file's last writes; its index is
  // made anew from it.
  std::filesystem::rename(path_ + "-wal", aside + "-wal", ec);
  std::filesystem::remove(path_ + "-shm", ec);
  trouble_.setAsideAs = aside;
  Log::Warning("Preference store " + path_ + " was set aside as " + aside + "; using a fresh store");
  return true;
}

sqlite3_stmt* PreferenceStore::Lookup(const std::string& key, std::optional<Type> type) {
  if (!select_) return nullptr;
  sqlite3_reset(select_);
  sqlite3_bind_text(select_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW && (!type || sqlite3_column_int(select_, 0) == static_cast<int>(*type))) return select_;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Log::Exception("Preference store: reading " + key + " failed: " + Error(db_));
  return nullptr;
}

// Each read copies its value out and resets the statement, so that no read transaction stays
// open between calls (it would keep the write-ahead log from being folded back).
int PreferenceStore::GetInt(const std::string& key, int fallback) {
  auto* row = Lookup(key, Type::Int);
  const int value = row ? sqlite3_column_int(row, 1) : fallback;
  if (select_) sqlite3_reset(select_);
  return value;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) {
  auto* row = Lookup(key, Type::Float);
  const float value = row ? static_cast<float>(sqlite3_column_double(row, 1)) : fallback;
  if (select_) sqlite3_reset(select_);
  return value;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) {
  return GetText(key, Type::String, fallback);
}

std::string PreferenceStore::GetAsText(const std::string& key, const std::string& fallback) {
  return GetText(key, std::nullopt, fallback);
}

std::string PreferenceStore::GetText(const std::string& key, std::optional<Type> type, const std::string& fallback) {
  auto* row = Lookup(key, type);
  std::string value = fallback;
  if (row) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    value = text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 1))) : std::string();
  }
  if (select_) sqlite3_reset(select_);
  return value;
}

bool PreferenceStore::HasKey(const std::string& key) {
  const bool found = Lookup(key, std::nullopt) != nullptr;
  if (select_) sqlite3_reset(select_);
  return found;
}

void PreferenceStore::NoteWriteFailure(const std::string& what) {
  Log::Exception("Preference store: " + what + " failed: " + Error(db_));
  trouble_.notKept = true;
}

bool PreferenceStore::Write(const std::string& key, Type type, const std::function<void(sqlite3_stmt*)>& bind) {
  if (!upsert_) return false;
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
  bind(upsert_);
  const bool written = sqlite3_step(upsert_) == SQLITE_DONE;
  if (!written) NoteWriteFailure("writing " + key);
  sqlite3_reset(upsert_);
  return written;
}

bool PreferenceStore::SetInt(const std::string& key, int value) {
  return Write(key, Type::Int, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

bool PreferenceStore::SetFloat(const std::string& key, float value) {
  return Write(key, Type::Float, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
  return Write(key, Type::String, [&value](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 3, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (!db_) return;
  sqlite3_stmt* del = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(del, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(del) != SQLITE_DONE) NoteWriteFailure("deleting " + key);
  }
  sqlite3_finalize(del);
}

void PreferenceStore::DeleteAll() {
  if (db_ && !Run(db_, "DELETE FROM prefs")) NoteWriteFailure("deleting every key");
}

bool PreferenceStore::Flush() {
  if (!db_ || inMemory_) return false;
  // Copies the log into the main file and syncs it: the writes now survive a power cut too.
  return Exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

void PreferenceStore::FlushLater(std::function<void(bool)> done) {
  if (!db_ || inMemory_) {
    if (done) done(false);
    return;
  }
  if (!flusher_) flusher_ = std::make_unique<StoreFlusher>(path_);
  flusher_->FlushLater(std::move(done));
}

void PreferenceStore::WaitForFlushes() {
  if (flusher_) flusher_->Wait();
}

std::optional<PreferenceStore::Trouble> PreferenceStore::TakeTrouble() {
  Trouble news;
  if (!toldSetAside_ && !trouble_.setAsideAs.empty()) {
    news.setAsideAs = trouble_.setAsideAs;
    news.otherProgram = trouble_.otherProgram;
    toldSetAside_ = true;
  }
  if (!toldNotKept_ && trouble_.notKept) {
    news.notKept = true;
    toldNotKept_ = true;
  }
  if (news.setAsideAs.empty() && !news.notKept) return std::nullopt;
  return news;
}

namespace {

std::mutex storeMutex;
std::unique_ptr<PreferenceStore> store;
std::string chosenPath;
PreferenceStore::Access chosenAccess = PreferenceStore::Access::ReadWrite;

}  // namespace

std::string PlayerPrefs::DefaultPath() {
  if (const char* p = std::getenv("RUMMY_PREFERENCES"); p && *p) return p;
  return (std::filesystem::path(Device::UserDirectory("XDG_DATA_HOME", ".local/share")) / "preferences.sqlite3").string();
}

void PlayerPrefs::UseFile(const std::string& path, PreferenceStore::Access access) {
  std::lock_guard lock(storeMutex);
  store.reset();
  chosenPath = path;
  chosenAccess = access;
}

PreferenceStore& PlayerPrefs::Store() {
  std::lock_guard lock(storeMutex);
  if (!store) store = std::make_unique<PreferenceStore>(chosenPath.empty() ? DefaultPath() : chosenPath, chosenAccess);
  return *store;
}

}  // namespace engine
