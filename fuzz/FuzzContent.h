#pragma once
// What every content fuzzer shares: the shipped assets and generated sounds and sprites to
// name (a scene may include any prefab of ours), every component type registered, and a
// fuzzer's input as text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Game.h"
#include "engine/content/ContentError.h"

namespace velmora::fuzz {

inline void RegisterOnce() {
  static bool done = [] {
    RegisterAllComponents();
    return true;
  }();
  (void)done;
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Runs one load; a ContentError is the loader doing its job, anything else escapes and is a
// finding (as are crashes, leaks and sanitizer reports).
template <class F>
void Expecting(F&& load) {
  try {
    load();
  } catch (const ContentError&) {
  }
}

}  // namespace velmora::fuzz
