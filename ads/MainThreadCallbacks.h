// The wrappers that carry the game's callbacks from the ad SDK's threads to the main thread.
// The SDK reports a closed interstitial or an earned reward on a thread of its own; the
// wrappers only post the game's action with the dispatcher, so it runs in the next frame.
#pragma once

#include <atomic>
#include <cstdint>

#include "ads/Action.h"

namespace zolb::AdMediator {

// The closed action of an interstitial, posted to the main thread when the ad has closed.
Action ClosedWrapper(Action closedAction);

// The reward callback of one rewarded-video show: whichever threads call the wrapper, and
// however often, only the first call posts the callback.
class RewardWrapper {
 public:
  explicit RewardWrapper(Action rewardCallback) : _rewardCallback(std::move(rewardCallback)) {}
  void operator()();

 private:
  std::atomic<int32_t> used{0};
  const Action _rewardCallback;
};

// A callable owning a new RewardWrapper, as the adapters take it.
Action RewardOnce(Action rewardCallback);

}  // namespace zolb::AdMediator
