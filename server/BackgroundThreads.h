// A few threads for the work that must not hold up an event loop and the answers it is writing:
// what waits for the disk (opening and reading the page's files), and the replays of the games'
// records. They run at a lower priority (nice 10): when processors are short, the reports are
// answered first.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rummy::rank {

class BackgroundThreads {
 public:
  explicit BackgroundThreads(int count);
  ~BackgroundThreads();  // Stop()
  BackgroundThreads(const BackgroundThreads&) = delete;
  BackgroundThreads& operator=(const BackgroundThreads&) = delete;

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
