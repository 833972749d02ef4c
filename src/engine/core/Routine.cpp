/*
 * Passes control between nested routines and records what a routine waits for. Awaiting a routine
 * makes it the task's top and runs it at once; when it ends, its parent becomes top again and
 * continues. The two timed awaiters only write their condition into the task, which the scheduler
 * polls.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

namespace velmora {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle) handle.destroy();
    handle = o.handle;
    o.handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  RoutineTask* task = parent.promise().task;
  handle.promise().continuation = parent;
  handle.promise().task = task;
  if (task) task->top = handle;
  return handle;  // run the nested routine now, inside the caller's frame of time
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.task) p.task->top = p.continuation;
    return p.continuation;
  }
  // Only marked here: the frame is still in use until resume() returns, after which the scheduler
  // destroys it.
  if (p.task) p.task->finished = true;
  return std::noop_coroutine();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineTask* t = h.promise().task;
  if (!t) return;
  t->wait = WaitKind::Seconds;
  t->resumeAt = t->scheduler->time + static_cast<double>(seconds);
  // Due also requires a later frame, so even a wait of 0 seconds skips the current one.
  t->waitFrame = t->scheduler->frame;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineTask* t = h.promise().task;
  if (!t) return;
  t->wait = WaitKind::Frame;
  t->waitFrame = t->scheduler->frame;
}

bool RoutineHandle::running() const {
  auto t = task.lock();
  return t && !t->finished;
}

}  // namespace velmora
