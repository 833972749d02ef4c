/*
 * Implements the shared part of a component: its enabled state, its routines and its delayed
 * calls. Routines and calls are handed to the engine's scheduler with this component as owner,
 * which is how they are stopped together later. These methods reach the engine through gameObject,
 * so it must be set before they are used.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace velmora {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject->transform; }
const std::string& Component::tag() const { return gameObject->tag; }
const std::string& Component::name() const { return gameObject->name; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject && gameObject->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Awake or while the object is inactive, just the flag changes and no hook runs.
  if (!awoken_ || !gameObject->activeInHierarchy() || destroyed_) return;
  if (on && !enabledCalled_) {
    // Set before the hook, so that an OnEnable which disables its own component still gets the
    // matching OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Like a deactivated object, one that is inactive or being removed runs no routines.
  if (!gameObject->activeInHierarchy() || destroyed_) return {};
  return RoutineHandle{gameObject->engine().routines.Start(*this, std::move(routine))};
}

void Component::StopRoutine(RoutineHandle& handle) {
  // A handle whose task is gone fails to lock and stops nothing; it is cleared in both cases.
  if (auto t = handle.task.lock()) gameObject->engine().routines.Stop(*t);
  handle = {};
}

void Component::StopAllRoutines() { gameObject->engine().routines.StopAll(*this); }

void Component::Invoke(std::string_view operation, float delay) {
  Engine& e = gameObject->engine();
  const OperationDesc* op = type ? type->FindOperation(operation) : nullptr;
  if (!op) {
    e.log.Warning("Invoke: " + std::string(type ? type->name : "?") + " has no operation \"" +
                  std::string(operation) + "\"");
    return;
  }
  if (!gameObject->activeInHierarchy()) return;
  // The due time is absolute: a delay of 2.5 at time 10 falls due at 12.5.
  e.routines.ScheduleCall(*this, op, e.time.time + delay);
}

void Component::CancelInvoke() { gameObject->engine().routines.CancelCalls(*this); }

}  // namespace velmora
