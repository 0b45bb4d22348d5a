// Makes the preference store's commits safe from a power cut without holding up a frame: the
// write-ahead log is synced and folded into the file on a worker of the platform's pool, over a
// connection of its own, while the store's own connection goes on reading and writing.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

struct sqlite3;

namespace engine {

class StoreFlusher {
 public:
  explicit StoreFlusher(std::string path);
  // Waits for the flushes under way, so that no worker uses the file after its store is gone.
  ~StoreFlusher();
  StoreFlusher(const StoreFlusher&) = delete;
  StoreFlusher& operator=(const StoreFlusher&) = delete;

  // Every commit made before the call reaches the disk; `done` tells whether it did, on the
  // worker that flushed.
  void FlushLater(std::function<void(bool flushed)> done);
  // Returns once every flush asked for so far has ended and told its `done`.
  void Wait();

 private:
  bool Flush();
  bool Open();
  void RestartLog();

  const std::string path_;
  std::mutex connection_;  // one flush at a time on `db_`
  sqlite3* db_ = nullptr;  // opened by the first flush
  std::mutex pendingMutex_;
  std::condition_variable ended_;
  int pending_ = 0;
};

}  // namespace engine
