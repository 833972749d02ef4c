#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace velmora {

enum class WaitKind : uint8_t { None, Frame, Seconds };

// One started routine: its stack of nested coroutines and what it waits for.
struct RoutineTask {
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  Routine::Handle root;  // owns the frames; destroying it ends every nested routine
  Routine::Handle top;   // the innermost routine, the one to resume
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;
  int64_t waitFrame = 0;
  bool running = false;
  bool finished = false;
};

// Runs the routines and the calls scheduled by name of every component.
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  std::shared_ptr<RoutineTask> Start(Component& owner, Routine routine);
  void Stop(RoutineTask& task);
  void StopAll(Component& owner);
  void ScheduleCall(Component& owner, const OperationDesc* op, double at);
  void CancelCalls(Component& owner);
  // Resumes every routine and call whose wait has run out, in the order they were started.
  void Tick();
  void Clear();

  double time = 0;    // scaled game time, seconds
  int64_t frame = 0;  // frame counter of the engine
  size_t liveCount() const { return tasks.size(); }

 private:
  friend struct WaitForSeconds;
  void Run(RoutineTask& task);
  void Finish(RoutineTask& task);
  bool Due(const RoutineTask& t) const;

  struct ScheduledCall {
    Component* owner;
    std::shared_ptr<LifeToken> ownerToken;
    const OperationDesc* op;
    double at;
    int64_t frame;
    bool cancelled = false;
  };
  std::vector<std::shared_ptr<RoutineTask>> tasks;
  std::vector<ScheduledCall> calls;
};

}  // namespace velmora
