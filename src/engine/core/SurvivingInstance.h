#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// A component of which one instance outlives every scene change and is reached through a
// static of its class. The first to claim the static keeps it, and its object survives scene
// loads; a copy that arrives later (the next load of the same scene) destroys its own object.
class SurvivingInstance {
 public:
  // True when `self` is (now) the surviving instance; otherwise its object is on its way out.
  template <class T>
  static bool Claim(T*& instance, T* self) {
    Engine& e = self->gameObject->engine();
    if (instance && instance != self) {
      e.Destroy(self->gameObject);
      return false;
    }
    instance = self;
    e.DontDestroyOnLoad(self->gameObject);
    return true;
  }

  // For OnDestroy: the static never points at a destroyed instance (a new game in the same
  // process starts without one).
  template <class T>
  static void Release(T*& instance, const T* self) {
    if (instance == self) instance = nullptr;
  }

  SurvivingInstance() = delete;
};

}  // namespace velmora
