// The bridge from other threads to the main thread. Any thread posts an action; the one
// dispatcher behaviour, made when the application starts and kept across scenes, runs all
// posted actions once per frame in posting order. One lock guards the backlog and the swap of
// the two lists; it is never held while an action runs, so actions may post again (those run
// in a later frame).
#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/Component.h"

class Dispatcher : public engine::Behaviour {
 public:
  using Action = std::function<void()>;
  Dispatcher() { updateOrder = -1; }
  ~Dispatcher() override;

  // Any thread; returns at once. An empty action is ignored.
  static void RunOnMainThread(Action action);
  // Runs on a worker thread of the platform's pool; returns at once.
  static void RunAsync(Action action);
  static void RunAsync(std::function<void(std::any)> action, std::any state);

  // The one dispatcher behaviour; none until the application has started.
  static Dispatcher* instance;

 protected:
  void Update() override;

 private:
  static void Initialize();
  static const bool initializeAtStart_;

  static std::mutex _lock;
  static std::atomic<bool> _queued;
  static std::vector<Action> _backlog;
  static std::vector<Action> _actions;
};
