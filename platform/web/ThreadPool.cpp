// The thread pool of the browser page, which has no threads: queued work runs on the main
// thread from the frame loop, in the order it was queued, so the page needs no cross-origin
// isolation and runs on any static host. Work queued while the queue runs waits for the next
// frame, so a task that queues itself again cannot hold the frame.
#include "platform/engine/ThreadPool.h"

#include "platform/web/FrameTasks.h"

namespace engine {

ThreadPool::ThreadPool(unsigned) {
  web::AddFrameTask([this] { Work(); });
}

// At the program's end nothing more runs.
ThreadPool::~ThreadPool() { stopping_ = true; }

ThreadPool& ThreadPool::Shared() {
  static ThreadPool pool(0);
  return pool;
}

void ThreadPool::Run(std::function<void()> work) {
  queue_.push_back(std::move(work));
  World::Wake();  // the queue runs from the next frame
}

void ThreadPool::Work() {
  if (stopping_) return;
  for (size_t count = queue_.size(); count > 0 && !queue_.empty(); --count) {
    std::function<void()> work = std::move(queue_.front());
    queue_.pop_front();
    RunOne(work);
  }
}

}  // namespace engine
