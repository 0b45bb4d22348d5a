// The preference store: ints, floats and strings by key in an SQLite database. Every write is
// its own committed transaction in write-ahead-log mode, so killing the process at any moment
// loses no completed write and leaves a readable file; Flush also makes the writes safe from a
// power cut. A damaged database file is set aside and a fresh store is used.
#pragma once

#include <memory>
#include <functional>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
 public:
  explicit PreferenceStore(std::string path);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A read returns `fallback` while the key is absent or holds another type.
  int GetInt(const std::string& key, int fallback = 0);
  float GetFloat(const std::string& key, float fallback = 0);
  std::string GetString(const std::string& key, const std::string& fallback = "");
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  void Flush();
  const std::string& path() const { return path_; }

 private:
  enum class Type { Int = 1, Float = 2, String = 3 };
  bool Open();
  void Close();
  void SetAside();
  sqlite3_stmt* Lookup(const std::string& key, Type type);
  void Write(const std::string& key, Type type, const std::function<void(sqlite3_stmt*)>& bind);
  bool Exec(const char* sql);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

// The application's store, as scene code uses it, on the main thread. Opens the default file under the user's data
// directory on first use unless UseFile chose another (tests, RUMMY_PREFERENCES).
class PlayerPrefs {
 public:
  static void UseFile(const std::string& path);
  static PreferenceStore& Store();
  static std::string DefaultPath();

  static int GetInt(const std::string& key, int fallback = 0) { return Store().GetInt(key, fallback); }
  static float GetFloat(const std::string& key, float fallback = 0) { return Store().GetFloat(key, fallback); }
  static std::string GetString(const std::string& key, const std::string& fallback = "") {
    return Store().GetString(key, fallback);
  }
  static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  static void Save() { Store().Flush(); }
};

}  // namespace engine
