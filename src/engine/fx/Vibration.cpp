/*
 * Records each vibration request in a process-wide bounded journal, after passing it to the
 * current engine's FxService if there is one. With no engine the entry keeps time 0 and rumbled
 * false.
 */
#include "engine/fx/Vibration.h"

#include "engine/core/Engine.h"
#include "engine/fx/FxService.h"

namespace velmora {

namespace {
BoundedList<Vibration::Entry>& Journal() {
  static BoundedList<Vibration::Entry> entries(Vibration::JOURNAL_CAPACITY);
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

const BoundedList<Vibration::Entry>& Vibration::journal() { return Journal(); }

void Vibration::ClearJournal() { Journal().clear(); }

}  // namespace velmora
