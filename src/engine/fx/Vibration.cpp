#include "engine/fx/Vibration.h"

#include "engine/core/Engine.h"
#include "engine/fx/FxService.h"

namespace velmora {

namespace {
std::vector<Vibration::Entry>& Journal() {
  static std::vector<Vibration::Entry> entries;
  return entries;
}
}  // namespace

void Vibration::Vibrate(int durationMs) {
  Entry entry;
  entry.durationMs = durationMs;
  if (Engine::HasCurrent()) {
    Engine& e = Engine::Current();
    entry.time = e.time.time;
    if (auto* fx = e.GetService<FxService>()) entry.rumbled = fx->Rumble(durationMs);
  }
  Journal().push_back(entry);
}

const std::vector<Vibration::Entry>& Vibration::journal() { return Journal(); }

void Vibration::ClearJournal() { Journal().clear(); }

}  // namespace velmora
