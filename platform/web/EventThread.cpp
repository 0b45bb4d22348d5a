// The ad network's event "thread" in the browser page, which has no threads: events run on the
// main thread from the frame loop once they are due, in due-time order, as the desktop's thread
// runs them. An event posted by a running event is seen at the next frame at the earliest.
#include "platform/adsdk/EventThread.h"

#include <exception>
#include <string>
#include <vector>

#include "core/Log.h"
#include "platform/engine/World.h"
#include "platform/web/FrameTasks.h"

namespace adsdk {
namespace {

void RunGuarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    // An error in a handler of the game ends that handler only; the network goes on.
    zolb::core::Log::Exception(std::string("Ad event handler failed: ") + e.what());
  }
}

}  // namespace

EventThread::EventThread() {
  engine::web::AddFrameTask([this] { Run(); });
}

// At the program's end nothing more runs.
EventThread::~EventThread() { stopping_ = true; }

EventThread& EventThread::Shared() {
  static EventThread thread;
  return thread;
}

void EventThread::Post(std::function<void()> work, std::chrono::milliseconds delay) {
  queue_.emplace(std::make_pair(Clock::now() + delay, posted_++), std::move(work));
  AskForFrameWhenDue();
}

// The page's frame loop may sleep: it is asked, each frame, for a frame when the next event is due.
void EventThread::AskForFrameWhenDue() {
  if (queue_.empty() || !engine::World::Exists()) return;
  engine::World& world = engine::World::Current();
  world.WakeAt(world.time() + std::chrono::duration<double>(queue_.begin()->first.first - Clock::now()).count());
}

// Nothing can finish while the page waits, so waiting means running all queued work now,
// latencies included, until none is left.
void EventThread::WaitIdle() {
  if (running_) return;  // called from an event: the queue is being run already
  running_ = true;
  while (!queue_.empty()) {
    auto work = std::move(queue_.begin()->second);
    queue_.erase(queue_.begin());
    RunGuarded(work);
  }
  running_ = false;
}

void EventThread::Run() {
  if (running_ || stopping_) return;
  running_ = true;
  // Taken out before any runs: what they post waits for a later frame.
  const auto now = Clock::now();
  std::vector<std::function<void()>> due;
  while (!queue_.empty() && queue_.begin()->first.first <= now) {
    due.push_back(std::move(queue_.begin()->second));
    queue_.erase(queue_.begin());
  }
  for (const auto& work : due) RunGuarded(work);
  running_ = false;
  AskForFrameWhenDue();
}

}  // namespace adsdk
