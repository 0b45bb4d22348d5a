// Events with listeners, as scenes bind them: a button's click, a slider's change, a card
// selected. A failing listener is logged and the others still run.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) {
    // A copy, so that a listener may add or remove listeners while the event runs.
    const auto current = listeners_;
    for (const auto& [id, listener] : current) {
      try {
        listener(args...);
      } catch (const std::exception& e) {
        zolb::core::Log::Exception(std::string("Event listener failed: ") + e.what());
      }
    }
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
