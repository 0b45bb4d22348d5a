#include "platform/engine/StoreFlusher.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "core/Log.h"
#include "platform/engine/ThreadPool.h"

namespace engine {

using zolb::core::Log;

namespace {

// A commit of the smallest kind, in a table of its own that nothing reads.
constexpr const char* kRestartLog =
    "CREATE TABLE IF NOT EXISTS log_restarts (id INTEGER PRIMARY KEY, count INTEGER NOT NULL);"
    "INSERT INTO log_restarts (id, count) VALUES (1, 1) ON CONFLICT(id) DO UPDATE SET count = count + 1";

}  // namespace

StoreFlusher::StoreFlusher(std::string path) : path_(std::move(path)) {}

StoreFlusher::~StoreFlusher() {
  Wait();
  if (db_) sqlite3_close(db_);
}

void StoreFlusher::FlushLater(std::function<void(bool)> done) {
  {
    std::lock_guard lock(pendingMutex_);
    ++pending_;
  }
  ThreadPool::Shared().Run([this, done = std::move(done)] {
    const bool flushed = Flush();
    if (done) done(flushed);
    std::lock_guard lock(pendingMutex_);
    --pending_;
    ended_.notify_all();
  });
}

void StoreFlusher::Wait() {
  std::unique_lock lock(pendingMutex_);
  ended_.wait(lock, [this] { return pending_ == 0; });
}

// A passive checkpoint syncs the log and copies it into the file without keeping the store's
// connection from writing. It copies only what no reader still needs, so it is tried again a
// few times; the last try waits for the readers and, briefly, holds the writers back.
bool StoreFlusher::Flush() {
  std::lock_guard lock(connection_);
  if (!db_ && !Open()) return false;
  constexpr int kPassiveTries = 5;
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt <= kPassiveTries; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int mode = attempt < kPassiveTries ? SQLITE_CHECKPOINT_PASSIVE : SQLITE_CHECKPOINT_FULL;
    int framesInLog = -1, framesCopied = -1;
    rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &framesInLog, &framesCopied);
    // A store without a write-ahead log (the browser's) has every commit in its file already.
    if (rc == SQLITE_OK && framesInLog < 0) return true;
    if (rc == SQLITE_OK && framesCopied == framesInLog) {
      RestartLog();
      return true;
    }
  }
  Log::Exception("Preference store: flushing " + path_ + " failed: " +
                 (rc == SQLITE_OK ? std::string("readers kept the log busy") : sqlite3_errmsg(db_)));
  return false;
}

bool StoreFlusher::Open() {
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db_, 2000);
    // Reading the file first makes the connection see that it is in write-ahead-log mode.
    if (sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  }
  Log::Exception("Preference store: cannot open " + path_ + " to flush it: " + sqlite3_errmsg(db_));
  sqlite3_close(db_);
  db_ = nullptr;
  return false;
}

// The first commit after a complete checkpoint starts the log anew, and SQLite syncs the log's
// new header inside that commit. Committing here makes that sync happen on this worker and not
// inside the next write of the store's own connection, which a frame waits for.
void StoreFlusher::RestartLog() {
  if (sqlite3_exec(db_, kRestartLog, nullptr, nullptr, nullptr) != SQLITE_OK)
    Log::Warning("Preference store: starting the log of " + path_ + " anew failed: " + sqlite3_errmsg(db_));
}

}  // namespace engine
