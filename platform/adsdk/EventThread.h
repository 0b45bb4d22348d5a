// The thread on which the simulated network raises all its events, as a real ads SDK does on
// threads of its own. Work is queued with a delay (the scripted latency of a load) and runs in
// order of its due time; work due at the same time runs in posting order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace adsdk {

class EventThread {
 public:
  EventThread();
  ~EventThread();
  EventThread(const EventThread&) = delete;
  EventThread& operator=(const EventThread&) = delete;

  // Any thread; returns at once.
  void Post(std::function<void()> work, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // Blocks until nothing is queued or running, including work queued by running work. Lets
  // tests and headless runs wait for scripted outcomes instead of sleeping.
  void WaitIdle();
  bool IsEventThread() const { return std::this_thread::get_id() == thread_.get_id(); }

  // The thread of the process, started on first use.
  static EventThread& Shared();

 private:
  using Clock = std::chrono::steady_clock;
  void Run();
  // The browser's: asks the sleeping page for a frame when the next event is due.
  void AskForFrameWhenDue();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  // Due time and posting number, so equal due times keep their posting order.
  std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> queue_;
  uint64_t posted_ = 0;
  bool running_ = false, stopping_ = false;
  std::thread thread_;
};

}  // namespace adsdk
