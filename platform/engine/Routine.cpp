/*
 * Runs started coroutines from one wait to the next. Each wait function builds a Wait, whose
 * await_suspend copies the condition, current frame number and wake time into the coroutine's
 * promise. ReadyToResume and WakeTime read that promise, and Resume continues the body. Resume and
 * Stop share the running and finished flags, so that the coroutine frame is destroyed only while
 * its body is suspended.
 */
#include "platform/engine/Routine.h"

#include <limits>
#include <string>

#include "core/Log.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Http.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"

namespace engine {

void Wait::await_suspend(Routine::Handle h) {
  h.promise().ready = std::move(ready);
  h.promise().waitFrame = World::Current().frameCount();
  h.promise().wakeAt = wakeAt;
}

double RoutineState::WakeTime() const {
  if (finished || !handle) return std::numeric_limits<double>::infinity();
  return handle.promise().wakeAt;
}

bool RoutineState::ReadyToResume(int64_t frame) const {
  if (finished || !handle) return false;
  const auto& promise = handle.promise();
  return frame > promise.waitFrame && (!promise.ready || promise.ready());
}

void RoutineState::Resume() {
  running = true;
  // Releases what the finished wait captured, such as a tween or request, before the body goes on;
  // the next co_await stores a new condition.
  handle.promise().ready = nullptr;
  handle.resume();
  running = false;
  if (handle.done()) {
    if (auto error = handle.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        zolb::core::Log::Exception(std::string("Timed sequence failed: ") + e.what());
      } catch (...) {
        zolb::core::Log::Exception("Timed sequence failed with an unknown error");
      }
    }
    finished = true;
  }
  // Also reached when the body called Stop on itself while running: Stop then only set the flag,
  // and the frame is freed here.
  if (finished) {
    handle.destroy();
    handle = {};
  }
}

void RoutineState::Stop() {
  finished = true;
  // A routine that stops itself (or its owner) is destroyed once it has suspended.
  if (!running && handle) {
    handle.destroy();
    handle = {};
  }
}

Wait WaitForSeconds(double seconds) {
  const double start = World::Current().time();
  // A 0.5 s wait begun at time 2.0 has wakeAt 2.5; the epsilon accepts a frame whose time falls
  // just short through rounding.
  return {[start, seconds] { return World::Current().time() - start >= seconds - kTimeEpsilon; }, start + seconds};
}

// Without a condition, the frame number alone decides, so the routine is ready one frame later.
Wait NextFrame() { return {nullptr}; }

Wait WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

Wait WaitForCompletion(std::shared_ptr<Tween> tween) {
  return {[tween] { return !tween || !tween->IsActive(); }};
}

Wait WaitForCompletion(std::shared_ptr<HttpRequest> request) {
  return {[request] { return request->isDone(); }, std::numeric_limits<double>::infinity()};
}

Wait WaitForCompletion(RoutineHandle routine) {
  return {[routine] { return !routine.IsRunning(); }};
}

}  // namespace engine
