/*
 * Carries actions between threads through two static lists. Posting fills the backlog under the
 * lock, sets a flag and wakes the frame loop; Update swaps the lists and runs the filled one
 * without the lock. RunAsync goes the other way and passes work to the thread pool.
 */
#include "helpers/threading/Dispatcher.h"

#include <exception>
#include <string>
#include <utility>

#include "core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ThreadPool.h"
#include "platform/engine/World.h"

namespace {

std::vector<Dispatcher::Action> NewList() {
  std::vector<Dispatcher::Action> list;
  list.reserve(8);
  return list;
}

}  // namespace

Dispatcher* Dispatcher::instance = nullptr;
std::mutex Dispatcher::_lock;
std::atomic<bool> Dispatcher::_queued{false};
std::vector<Dispatcher::Action> Dispatcher::_backlog = NewList();
std::vector<Dispatcher::Action> Dispatcher::_actions = NewList();
const bool Dispatcher::initializeAtStart_ = engine::World::AddStartHook(&Dispatcher::Initialize);

Dispatcher::~Dispatcher() {
  // Only the registered dispatcher clears the pointer; destroying another one leaves it alone.
  if (instance == this) instance = nullptr;
}

void Dispatcher::Initialize() {
  if (instance) return;
  auto& object = engine::SceneObject::Create("Dispatcher");
  instance = &object.AddComponent<Dispatcher>();
  engine::World::Current().DontDestroyOnLoad(object);
}

void Dispatcher::RunOnMainThread(Action action) {
  if (!action) return;
  {
    std::lock_guard lock(_lock);
    _backlog.push_back(std::move(action));
    _queued.store(true);
  }
  engine::World::Wake();  // a sleeping frame loop runs the action at its next frame
}

void Dispatcher::RunAsync(Action action) { engine::ThreadPool::Shared().Run(std::move(action)); }

void Dispatcher::RunAsync(std::function<void(std::any)> action, std::any state) {
  // The lambda is not mutable, so `state` is const inside it and the action receives a copy.
  engine::ThreadPool::Shared().Run([action = std::move(action), state = std::move(state)] { action(state); });
}

void Dispatcher::Update() {
  // A frame without posts costs this one atomic read.
  if (!_queued.load()) return;
  {
    std::lock_guard lock(_lock);
    std::swap(_backlog, _actions);
    // Cleared under the same lock as the swap, so a post arriving afterwards sets the flag again
    // and is not lost.
    _queued.store(false);
  }
  for (auto& action : _actions) {
    // Caught per action, so one failure does not keep the rest from running.
    try {
      action();
    } catch (const std::exception& e) {
      zolb::core::Log::Exception(e.what());
    } catch (...) {
      zolb::core::Log::Exception("Posted action failed with an unknown error");
    }
  }
  // Clearing keeps the capacity, and the emptied list becomes the backlog at the next swap.
  _actions.clear();
}
