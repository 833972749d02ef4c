/*
 * Holds queued calls, and RunDue moves the ready ones out of items_ before it runs them, so a call
 * that queues another cannot upset the loop.
 */
#include "engine/platform/PendingCallbacks.h"

#include <algorithm>

namespace velmora {

void PendingCallbacks::At(double due, int64_t queuedInFrame, std::function<void()> call) {
  items_.push_back({due, queuedInFrame, nextOrder_++, std::move(call)});
}

void PendingCallbacks::RunDue(double now, int64_t frame) {
  std::vector<Item> due;
  for (auto it = items_.begin(); it != items_.end();) {
    // A call queued in frame 10 with no delay runs in frame 11 at the earliest.
    if (it->due <= now && it->frame < frame) {
      due.push_back(std::move(*it));
      it = items_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Item& item : due) item.call();
}

}  // namespace velmora
