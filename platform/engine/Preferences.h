// The preference store: ints, floats and strings by key in an SQLite database. Every write is
// its own committed transaction in write-ahead-log mode, so killing the process at any moment
// loses no completed write and leaves a readable file; Flush also makes the writes safe from a
// power cut.
//
// Two kinds of trouble with the file are told apart. A damaged file (SQLite finds no sound
// database in it, or a folder, a FIFO or a link to nothing stands in its place) or one of another
// program (a sound database without our table) is set aside under another name and a fresh
// store is used. A file that cannot be written (a read-only file or folder, a full disk, a
// store that cannot be created) is left exactly as it is: the run plays from a copy of it in
// memory, and nothing of the run is kept.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/StoreFlusher.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
 public:
  enum class Access {
    ReadWrite,
    // Only looks: the file is read into memory and never changed, created or set aside.
    ReadOnly,
  };
  // What the player should be told about the store's file.
  struct Trouble {
    std::string setAsideAs;  // where a damaged file was moved; empty when none was
    bool otherProgram = false;  // the file set aside was a sound database of another program
    bool notKept = false;    // settings and saves of this run do not reach the file
  };

  explicit PreferenceStore(std::string path, Access access = Access::ReadWrite);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A read returns `fallback` while the key is absent or holds another type.
  int GetInt(const std::string& key, int fallback = 0);
  float GetFloat(const std::string& key, float fallback = 0);
  std::string GetString(const std::string& key, const std::string& fallback = "");
  // The value under the key whatever its type, as text; `fallback` while the key is absent.
  std::string GetAsText(const std::string& key, const std::string& fallback = "");
  // Each write answers whether the value is now in the store; a failure is logged.
  bool SetInt(const std::string& key, int value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // True when every write so far is in the file; false for a store that keeps nothing.
  bool Flush();
  // Flush without waiting for the disk: `done` gets Flush's answer, from a worker thread, or at
  // once for a store that keeps nothing.
  void FlushLater(std::function<void(bool flushed)> done);
  // Returns once every FlushLater so far has told its `done`.
  void WaitForFlushes();
  // The trouble not yet told, each kind once; none when there is nothing (more) to tell.
  std::optional<Trouble> TakeTrouble();
  const std::string& path() const { return path_; }

 private:
  enum class Type { Int = 1, Float = 2, String = 3 };
  enum class Outcome { Ready, Damaged, OtherProgram, Unwritable };
  static const char* Verdict(Outcome outcome);
  Outcome OpenFile();
  Outcome OpenCopy();
  void OpenEmpty();
  Outcome Fail(int code);
  bool Prepare();
  void Close();
  bool SetAside();
  // The row of the key, when it holds `type` (any type when none).
  sqlite3_stmt* Lookup(const std::string& key, std::optional<Type> type);
  std::string GetText(const std::string& key, std::optional<Type> type, const std::string& fallback);
  bool Write(const std::string& key, Type type, const std::function<void(sqlite3_stmt*)>& bind);
  bool Exec(const char* sql);
  void NoteWriteFailure(const std::string& what);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::string problem_;  // why the last open failed
  bool inMemory_ = false;
  Trouble trouble_;
  bool toldSetAside_ = false;
  bool toldNotKept_ = false;
  std::unique_ptr<StoreFlusher> flusher_;  // for a store on its file
};

// The application's store, as scene code uses it, on the main thread. Opens the default file under the user's data
// directory on first use unless UseFile chose another (tests, RUMMY_PREFERENCES).
class PlayerPrefs {
 public:
  static void UseFile(const std::string& path, PreferenceStore::Access access = PreferenceStore::Access::ReadWrite);
  static PreferenceStore& Store();
  static std::string DefaultPath();

  static int GetInt(const std::string& key, int fallback = 0) { return Store().GetInt(key, fallback); }
  static float GetFloat(const std::string& key, float fallback = 0) { return Store().GetFloat(key, fallback); }
  static std::string GetString(const std::string& key, const std::string& fallback = "") {
    return Store().GetString(key, fallback);
  }
  static std::string GetAsText(const std::string& key, const std::string& fallback = "") {
    return Store().GetAsText(key, fallback);
  }
  static bool SetInt(const std::string& key, int value) { return Store().SetInt(key, value); }
  static bool SetFloat(const std::string& key, float value) { return Store().SetFloat(key, value); }
  static bool SetString(const std::string& key, const std::string& value) { return Store().SetString(key, value); }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  static bool Save() { return Store().Flush(); }
  static void SaveLater(std::function<void(bool saved)> done) { Store().FlushLater(std::move(done)); }
};

}  // namespace engine
