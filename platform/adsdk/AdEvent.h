// An event of an ad object. Handlers are added on the main thread and raised on the network's
// event thread, so the handler list is guarded; handlers run outside the guard, in the order
// they were added.
#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace adsdk {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void Subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }
  void Raise(Args... args) const {
    std::vector<Handler> current;
    {
      std::lock_guard lock(mutex_);
      current = handlers_;
    }
    for (const auto& handler : current) handler(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Handler> handlers_;
};

}  // namespace adsdk
