/*
 * Drives routines and delayed calls by polling. Start takes over a routine's frame and runs it to
 * its first wait; each Tick then resumes the tasks whose wait is over, and after them makes the
 * calls that are due. Stopping and cancelling leave the entries in place, and Tick erases them
 * after its loops, so indices stay valid. The frame counter must advance between ticks, since a
 * wait ends only in a later frame.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace velmora {

RoutineScheduler::~RoutineScheduler() { Clear(); }

std::shared_ptr<RoutineTask> RoutineScheduler::Start(Component& owner, Routine routine) {
  auto task = std::make_shared<RoutineTask>();
  task->scheduler = this;
  task->owner = &owner;
  task->ownerToken = owner.token();
  task->root = routine.release();
  // An empty or already released Routine has no frame to run, so nothing is recorded.
  if (!task->root) return nullptr;
  task->top = task->root;
  task->root.promise().task = task.get();
  // Listed before it runs, so a StopAll made by the routine itself finds the task.
  tasks.push_back(task);
  Run(*task);
  return task;
}

void RoutineScheduler::Run(RoutineTask& task) {
  // Cleared so that the old wait cannot come due again; the next awaiter sets a new one.
  task.wait = WaitKind::None;
  task.running = true;
  task.top.resume();
  task.running = false;
  // Covers both a normal end and a Stop that arrived while the routine was running.
  if (task.finished) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
  task.finished = true;
  // A coroutine may be destroyed only while suspended, so one that stops itself is left for Run to
  // finish.
  if (task.running) return;  // destroyed once it suspends
  if (task.root) {
    Routine::Handle root = task.root;
    task.root = {};
    task.top = {};
    root.destroy();
  }
}

void RoutineScheduler::Stop(RoutineTask& task) { Finish(task); }

void RoutineScheduler::StopAll(Component& owner) {
  for (auto& t : tasks)
    if (t->owner == &owner && !t->finished) Finish(*t);
}

void RoutineScheduler::ScheduleCall(Component& owner, const OperationDesc* op, double at) {
  calls.push_back({&owner, owner.token(), op, at, frame});
}

void RoutineScheduler::CancelCalls(Component& owner) {
  for (auto& c : calls)
    if (c.owner == &owner) c.cancelled = true;
}

bool RoutineScheduler::Due(const RoutineTask& t) const {
  switch (t.wait) {
    case WaitKind::Frame: return frame > t.waitFrame;
    case WaitKind::Seconds: return frame > t.waitFrame && time >= t.resumeAt;
    case WaitKind::None: return false;
  }
  return false;
}

void RoutineScheduler::Tick() {
  // Index loop: routines started while resuming are appended and wait for a later frame.
  for (size_t i = 0; i < tasks.size(); ++i) {
    RoutineTask& t = *tasks[i];
    if (t.finished || !t.ownerToken->alive) continue;
    if (Due(t)) {
      auto keep = tasks[i];  // the vector may grow while it runs
      Run(*keep);
    }
  }
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].cancelled || !calls[i].ownerToken->alive) {
      calls[i].cancelled = true;
      continue;
    }
    if (frame > calls[i].frame && time >= calls[i].at) {
      // Copied and marked first: the operation may schedule another call and reallocate the
      // vector, and this entry must not fire twice.
      ScheduledCall c = calls[i];
      calls[i].cancelled = true;
      c.op->call(*c.owner, MessageArg{});
    }
  }
  std::erase_if(calls, [](const ScheduledCall& c) { return c.cancelled; });
  std::erase_if(tasks, [](const std::shared_ptr<RoutineTask>& t) {
    // Frees the frames of routines whose owner died without StopAll being called.
    if (!t->finished && !t->ownerToken->alive) {
      t->finished = true;
      if (t->root) t->root.destroy();
      t->root = {};
    }
    return t->finished && !t->running;
  });
}

void RoutineScheduler::Clear() {
  for (auto& t : tasks) {
    t->finished = true;
    if (t->root && !t->running) t->root.destroy();
    t->root = {};
  }
  tasks.clear();
  calls.clear();
}

}  // namespace velmora
