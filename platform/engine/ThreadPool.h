// The platform's worker threads. Work runs in the order it was queued, on whichever worker is
// free; the pool lives for the whole run and finishes queued work before the program ends.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "platform/engine/World.h"

namespace engine {

class ThreadPool {
 public:
  explicit ThreadPool(unsigned workers);
  ~ThreadPool();
  void Run(std::function<void()> work);
  // The pool of the process, made on first use.
  static ThreadPool& Shared();

 private:
  void Work();
  // Runs one piece of queued work; a failure is logged and the pool goes on. The main loop is
  // woken afterwards, since what the work left behind is looked at in a frame.
  static void RunOne(const std::function<void()>& work) {
    try {
      work();
    } catch (const std::exception& e) {
      zolb::core::Log::Exception(std::string("Background work failed: ") + e.what());
    }
    World::Wake();
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
