#pragma once
#include "engine/core/BoundedList.h"

namespace velmora {

// Device vibration. Every request is journalled (tests and the bot read it back); it also
// rumbles when the current engine's FxService has a device that can. Safe with no device,
// no service and no engine.
class Vibration {
 public:
  struct Entry {
    double time = 0;      // scaled game time of the request, seconds
    int durationMs = 0;
    bool rumbled = false;  // a device took the request
  };
  static constexpr int DEFAULT_DURATION_MS = 400;

  static void Vibrate(int durationMs = DEFAULT_DURATION_MS);
  // The latest requests (JOURNAL_CAPACITY of them: a long session must not grow it).
  static constexpr size_t JOURNAL_CAPACITY = 256;
  static const BoundedList<Entry>& journal();
  static void ClearJournal();
};

}  // namespace velmora
