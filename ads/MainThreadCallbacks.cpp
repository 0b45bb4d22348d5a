/*
 * Wraps the game's callbacks so that a call on an SDK thread merely queues them; a standard
 * exception while queueing is logged and not thrown back.
 */
#include "ads/MainThreadCallbacks.h"

#include <exception>
#include <memory>
#include <utility>

#include "core/Log.h"
#include "helpers/threading/Dispatcher.h"

namespace zolb::AdMediator {

using zolb::core::Log;

namespace {

// Posts `action`; an error while posting is logged after `context`.
void Post(const Action& action, const char* context) {
  try {
    Dispatcher::RunOnMainThread(action);
  } catch (const std::exception& e) {
    Log::Info(context);
    Log::Exception(e.what());
  }
}

}  // namespace

Action ClosedWrapper(Action closedAction) {
  return [closedAction = std::move(closedAction)] {
    Post(closedAction, "Exception throw while executing closedAction callback");
  };
}

void RewardWrapper::operator()() {
  // exchange stores 1 and returns the old value in one step, so of two simultaneous calls only one
  // reads 0 and posts.
  if (used.exchange(1) != 0) {
    Log::Info("Already rewarded, skip doubled reward");
    return;
  }
  Post(_rewardCallback, "Exception thrown while executing reward callback");
}

Action RewardOnce(Action rewardCallback) {
  // Shared, because std::function needs a copyable callable and the atomic is not; all copies thus
  // use one flag.
  auto wrapper = std::make_shared<RewardWrapper>(std::move(rewardCallback));
  return [wrapper] { (*wrapper)(); };
}

}  // namespace zolb::AdMediator
