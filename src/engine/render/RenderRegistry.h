#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace velmora {

// Every awake component of type T (cameras, renderers, lights, particle effects), in the
// order they woke, so the render service and Camera::main() need not search the world.
// A component adds itself in Awake and removes itself in OnDestroy.
template <class T>
class RenderRegistry {
 public:
  static void Add(T* c) {
    Items().push_back(c);
    ++Changes();
  }
  static void Remove(T* c) {
    std::erase(Items(), c);
    ++Changes();
  }
  // Grows whenever one is added or removed (on this thread, any engine's).
  static uint64_t changes() { return Changes(); }

  // Those of engine `e` that are enabled, on an active object and not being destroyed.
  static std::vector<T*> Active(const Engine& e) {
    std::vector<T*> out;
    Active(e, out);
    return out;
  }
  // The same into `out` (cleared first), whose room a caller may keep from frame to frame.
  static void Active(const Engine& e, std::vector<T*>& out) {
    out.clear();
    for (T* c : Items())
      if (&c->gameObject->engine() == &e && c->isActiveAndEnabled() && !c->gameObject->destroyed())
        out.push_back(c);
  }
  // Every awake one of engine `e`, enabled or not (a copy: callbacks may add more).
  static std::vector<T*> All(const Engine& e) {
    std::vector<T*> out;
    All(e, out);
    return out;
  }
  // The same into `out` (cleared first), whose room a caller may keep from frame to frame.
  static void All(const Engine& e, std::vector<T*>& out) {
    out.clear();
    for (T* c : Items())
      if (&c->gameObject->engine() == &e) out.push_back(c);
  }

 private:
  static std::vector<T*>& Items() {
    thread_local std::vector<T*> items;
    return items;
  }
  static uint64_t& Changes() {
    thread_local uint64_t changes = 0;
    return changes;
  }
};

}  // namespace velmora
