/*
 * Runs posted work one piece at a time on a single thread. Post files the work under its due time
 * and wakes Run, which sleeps until the first entry is due; WaitIdle sleeps until Run finds the
 * queue empty. One mutex guards the queue and both flags. Work on this thread must not call
 * WaitIdle, because running_ stays true until that work returns.
 */
#include "platform/adsdk/EventThread.h"

#include <exception>
#include <string>

#include "core/Log.h"

namespace adsdk {

EventThread::EventThread() : thread_([this] { Run(); }) {}

EventThread::~EventThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

EventThread& EventThread::Shared() {
  static EventThread thread;
  return thread;
}

void EventThread::Post(std::function<void()> work, std::chrono::milliseconds delay) {
  {
    std::lock_guard lock(mutex_);
    // The posting number also keeps keys unique; without it emplace would drop work with an equal
    // due time.
    queue_.emplace(std::make_pair(Clock::now() + delay, posted_++), std::move(work));
  }
  wake_.notify_all();
}

void EventThread::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !running_; });
}

void EventThread::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    // Stopping is checked before the queue, so work still queued at destruction is dropped.
    if (stopping_) return;
    if (queue_.empty()) {
      idle_.notify_all();
      wake_.wait(lock);
      continue;
    }
    auto first = queue_.begin();
    if (first->first.first > Clock::now()) {
      // Post may wake this early with work that is due sooner, so the loop picks the first entry
      // again.
      wake_.wait_until(lock, first->first.first);
      continue;
    }
    auto work = std::move(first->second);
    queue_.erase(first);
    running_ = true;
    // Unlocked while the work runs, so that it can call Post itself.
    lock.unlock();
    try {
      work();
    } catch (const std::exception& e) {
      // An error in a handler of the game ends that handler only; the network goes on.
      zolb::core::Log::Exception(std::string("Ad event handler failed: ") + e.what());
    }
    lock.lock();
    running_ = false;
  }
}

}  // namespace adsdk
