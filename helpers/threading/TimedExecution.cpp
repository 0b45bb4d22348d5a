/*
 * Builds timed coroutines and hands them to the owner, which runs them.
 */
#include "helpers/threading/TimedExecution.h"

namespace {

// The action is taken by value so that it lives in the coroutine's own frame; a reference would
// dangle once the caller returned.
engine::Routine Delayed(std::function<void()> action, float delaySeconds) {
  co_await engine::WaitForSeconds(delaySeconds);
  action();
}

engine::Routine Repeated(std::function<void()> action, float startDelaySeconds, float intervalSeconds) {
  co_await engine::WaitForSeconds(startDelaySeconds);
  // Has no exit of its own. With a start delay of 2 and an interval of 5, runs fall at about 2, 7
  // and 12 seconds.
  for (;;) {
    action();
    co_await engine::WaitForSeconds(intervalSeconds);
  }
}

}  // namespace

engine::RoutineHandle ExecuteDelayed(engine::Behaviour& owner, std::function<void()> action, float delaySeconds) {
  return owner.StartCoroutine(Delayed(std::move(action), delaySeconds));
}

engine::RoutineHandle ExecuteWithInterval(engine::Behaviour& owner, std::function<void()> action,
                                          float startDelaySeconds, float intervalSeconds) {
  return owner.StartCoroutine(Repeated(std::move(action), startDelaySeconds, intervalSeconds));
}
