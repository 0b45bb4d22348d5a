/*
 * Runs submitted jobs on a fixed set of threads that share one queue, a mutex and a condition
 * variable. Jobs start in the order submitted, but with several threads they may finish in
 * another.
 */
#include "server/BackgroundThreads.h"

#include <sys/resource.h>
#include <unistd.h>

namespace rummy::rank {

namespace {
constexpr int kNice = 10;
}  // namespace

BackgroundThreads::BackgroundThreads(int count) {
  for (int i = 0; i < count; ++i)
    threads_.emplace_back([this] {
      // For this thread alone: Linux keeps a priority per thread.
      setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNice);
      std::unique_lock lock(mutex_);
      for (;;) {
        ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Stopping is tested before the queue, so no further job is begun.
        if (stopping_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // The lock is released while the job runs; otherwise Submit and the other threads would
        // wait for it.
        lock.unlock();
        job();
        lock.lock();
      }
    });
}

BackgroundThreads::~BackgroundThreads() { Stop(); }

void BackgroundThreads::Submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
}

void BackgroundThreads::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  ready_.notify_all();
  // Running jobs are waited for, so a job must not call Stop itself. A second call finds nothing
  // joinable.
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
}

}  // namespace rummy::rank
