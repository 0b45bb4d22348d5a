// A few threads for the work that waits for the disk (opening and reading the page's files),
// so that a slow read never holds up an event loop and the answers it is writing. They run at a
// lower priority (nice 10): when processors are short, the reports are answered first.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rummy::rank {

class DiskThreads {
 public:
  explicit DiskThreads(int count);
  ~DiskThreads();  // Stop()
  DiskThreads(const DiskThreads&) = delete;
  DiskThreads& operator=(const DiskThreads&) = delete;

  void Submit(std::function<void()> job);
  // Ends the threads; the jobs not yet started are dropped.
  void Stop();

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace rummy::rank
