#include "platform/engine/Preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "core/Log.h"
#include "platform/engine/Device.h"

namespace engine {
namespace {

using zolb::core::Log;

std::string Error(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  const auto dir = std::filesystem::path(path_).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (Open()) return;
  // A file that SQLite cannot use is kept for inspection under another name, and the game
  // goes on with a fresh store rather than with none.
  SetAside();
  if (!Open()) Log::Exception("Preference store " + path_ + " cannot be created; settings are not kept");
}

PreferenceStore::~PreferenceStore() { Close(); }

bool PreferenceStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  Log::Exception(std::string("Preference store: ") + (message ? message : Error(db_)));
  sqlite3_free(message);
  return false;
}

bool PreferenceStore::Open() {
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    Log::Warning("Preference store " + path_ + " cannot be opened: " + Error(db_));
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // quick_check reads every page, so a damaged file is found here and not at a later read.
  sqlite3_stmt* check = nullptr;
  bool healthy = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                 sqlite3_step(check) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  healthy = healthy && Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
            Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)") &&
            sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key = ?1", -1, &select_, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db_, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                               -1, &upsert_, nullptr) == SQLITE_OK;
  if (!healthy) {
    Log::Warning("Preference store " + path_ + " is damaged: " + Error(db_));
    Close();
  }
  return healthy;
}

void PreferenceStore::Close() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  select_ = upsert_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void PreferenceStore::SetAside() {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string aside = path_ + ".damaged-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path_ + suffix, ec);
  Log::Warning("Preference store " + path_ + " was set aside as " + aside + "; using a fresh store");
}

sqlite3_stmt* PreferenceStore::Lookup(const std::string& key, Type type) {
  if (!db_) return nullptr;
  sqlite3_reset(select_);
  sqlite3_bind_text(select_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW && sqlite3_column_int(select_, 0) == static_cast<int>(type)) return select_;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Log::Exception("Preference store: reading " + key + " failed: " + Error(db_));
  return nullptr;
}

// Each read copies its value out and resets the statement, so that no read transaction stays
// open between calls (it would keep the write-ahead log from being folded back).
int PreferenceStore::GetInt(const std::string& key, int fallback) {
  auto* row = Lookup(key, Type::Int);
  const int value = row ? sqlite3_column_int(row, 1) : fallback;
  if (db_) sqlite3_reset(select_);
  return value;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) {
  auto* row = Lookup(key, Type::Float);
  const float value = row ? static_cast<float>(sqlite3_column_double(row, 1)) : fallback;
  if (db_) sqlite3_reset(select_);
  return value;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) {
  auto* row = Lookup(key, Type::String);
  std::string value = fallback;
  if (row) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    value = text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 1))) : std::string();
  }
  if (db_) sqlite3_reset(select_);
  return value;
}

bool PreferenceStore::HasKey(const std::string& key) {
  if (!db_) return false;
  sqlite3_reset(select_);
  sqlite3_bind_text(select_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const bool found = sqlite3_step(select_) == SQLITE_ROW;
  sqlite3_reset(select_);
  return found;
}

void PreferenceStore::Write(const std::string& key, Type type, const std::function<void(sqlite3_stmt*)>& bind) {
  if (!db_) return;
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
  bind(upsert_);
  if (sqlite3_step(upsert_) != SQLITE_DONE) Log::Exception("Preference store: writing " + key + " failed: " + Error(db_));
  sqlite3_reset(upsert_);
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  Write(key, Type::Int, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
  Write(key, Type::Float, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  Write(key, Type::String, [&value](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 3, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (!db_) return;
  sqlite3_stmt* del = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(del, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(del) != SQLITE_DONE) Log::Exception("Preference store: deleting " + key + " failed: " + Error(db_));
  }
  sqlite3_finalize(del);
}

void PreferenceStore::DeleteAll() {
  if (db_) Exec("DELETE FROM prefs");
}

void PreferenceStore::Flush() {
  if (!db_) return;
  // Copies the log into the main file and syncs it: the writes now survive a power cut too.
  Exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

namespace {

std::mutex storeMutex;
std::unique_ptr<PreferenceStore> store;
std::string chosenPath;

}  // namespace

std::string PlayerPrefs::DefaultPath() {
  if (const char* p = std::getenv("RUMMY_PREFERENCES"); p && *p) return p;
  return (std::filesystem::path(Device::UserDirectory("XDG_DATA_HOME", ".local/share")) / "preferences.sqlite3").string();
}

void PlayerPrefs::UseFile(const std::string& path) {
  std::lock_guard lock(storeMutex);
  store.reset();
  chosenPath = path;
}

PreferenceStore& PlayerPrefs::Store() {
  std::lock_guard lock(storeMutex);
  if (!store) store = std::make_unique<PreferenceStore>(chosenPath.empty() ? DefaultPath() : chosenPath);
  return *store;
}

}  // namespace engine
