#pragma once
#include <vector>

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
  static const std::vector<Entry>& journal();
  static void ClearJournal();
};

}  // namespace velmora
