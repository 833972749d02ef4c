#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

namespace velmora {

class Component;
class RoutineScheduler;
struct RoutineTask;

// A timed routine: a coroutine that waits with co_await WaitForSeconds{t}, NextFrame{} or
// another Routine. Start it with Component::StartRoutine; it runs at once to its first wait.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Handle continuation;         // the routine awaiting this one, if any
    RoutineTask* task = nullptr;  // the scheduler record this routine runs under
    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine runs it inside the caller's routine until it finishes.
  bool await_ready() const noexcept { return !handle || handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle release() {
    Handle h = handle;
    handle = {};
    return h;
  }

 private:
  Handle handle;
};

// Resume after this many seconds of scaled game time (never in the frame it started).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resume in the next frame, even at time scale 0.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Names a started routine so that it can be stopped; empty once the routine has ended.
struct RoutineHandle {
  std::weak_ptr<RoutineTask> task;
  bool running() const;
};

}  // namespace velmora
