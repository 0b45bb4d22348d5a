// A stored callback that the main thread sets and the ad SDK's thread takes, without a lock:
// setting and taking are each one atomic exchange of the owning pointer, so a callback is
// taken at most once and never read while it is being replaced.
#pragma once

#include <atomic>
#include <memory>
#include <utility>

namespace zolb::AdMediator {

template <class Callback>
class CallbackSlot {
 public:
  CallbackSlot() = default;
  CallbackSlot(const CallbackSlot&) = delete;
  CallbackSlot& operator=(const CallbackSlot&) = delete;
  ~CallbackSlot() { delete slot_.exchange(nullptr); }

  // Replaces the stored callback; an empty one clears the slot.
  void Set(Callback callback) {
    Callback* next = callback ? new Callback(std::move(callback)) : nullptr;
    delete slot_.exchange(next);
  }
  // The stored callback, leaving the slot empty; an empty callback when none was stored.
  Callback Take() {
    std::unique_ptr<Callback> taken(slot_.exchange(nullptr));
    return taken ? std::move(*taken) : Callback{};
  }

 private:
  std::atomic<Callback*> slot_{nullptr};
};

}  // namespace zolb::AdMediator
