// Timed sequences as C++20 coroutines. A Routine is started by its owning Behaviour; inside,
// `co_await` one of the waits below. The world resumes waiting routines once per frame, after
// the every-frame steps; a wait started in one frame is checked first in the next frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;
class Tween;
class HttpRequest;

class Routine {
 public:
  struct promise_type {
    std::function<bool()> ready;  // the current wait; empty while running
    int64_t waitFrame = 0;        // the frame in which the wait began
    double wakeAt = 0;            // the frame time before which the wait cannot be over
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// The state of one started routine, shared by its owner, the world's schedule and handles.
struct RoutineState {
  Routine::Handle handle;
  bool running = false;   // inside resume()
  bool finished = false;  // ended, stopped or failed; the frame is gone once not running
  // Runs the routine to its next wait or its end; an error ends it and is logged.
  void Resume();
  // Waiting and the wait is over (never in the frame the wait began).
  bool ReadyToResume(int64_t frame) const;
  // The frame time at which the routine next needs a frame: the end of a timed wait, never for
  // a request (its completion wakes the world), at once for a wait that is checked each frame.
  double WakeTime() const;
  void Stop();
  ~RoutineState() { Stop(); }
};

// Refers to a started routine; empty when the routine ended at once.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool IsRunning() const { return state_ && !state_->finished; }
  void Stop() const {
    if (state_) state_->Stop();
  }
  bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

// An awaitable that suspends the routine until `ready` answers true in a later frame, not
// before the frame time `wakeAt`.
struct Wait {
  std::function<bool()> ready;
  double wakeAt = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// At least `seconds` of game time: resumes in the first frame in which that much has passed.
Wait WaitForSeconds(double seconds);
Wait NextFrame();
Wait WaitUntil(std::function<bool()> condition);
// Until the animation has completed or was killed.
Wait WaitForCompletion(std::shared_ptr<Tween> tween);
// Until the request has completed (its completion has been delivered on the main thread).
Wait WaitForCompletion(std::shared_ptr<HttpRequest> request);
// Until the routine has ended.
Wait WaitForCompletion(RoutineHandle routine);

}  // namespace engine
