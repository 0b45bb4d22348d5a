/*
 * Run queues work under the mutex and wakes one worker; the workers loop in Work, taking the front
 * of the queue and running it with the mutex released.
 */
#include "platform/engine/ThreadPool.h"

namespace engine {

ThreadPool::ThreadPool(unsigned workers) {
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

ThreadPool& ThreadPool::Shared() {
  // Enough workers that a slow HTTP request never holds up other background work.
  static ThreadPool pool(4);
  return pool;
}

void ThreadPool::Run(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void ThreadPool::Work() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // An empty queue here means the pool is stopping; while work remains, workers go on even
      // then.
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    RunOne(work);
  }
}

}  // namespace engine
