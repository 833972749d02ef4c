#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace velmora {

// Answers of a platform service that wait for their moment: each is due at a time of the
// unscaled clock and never runs in the frame it was queued, so a caller never sees its own
// answer arrive inside the call.
class PendingCallbacks {
 public:
  void At(double due, int64_t queuedInFrame, std::function<void()> call);
  // Runs every call due by `now` that was queued before `frame`, earliest due first (equal
  // times in the order queued). Calls queued while these run wait for a later RunDue.
  void RunDue(double now, int64_t frame);
  size_t size() const { return items_.size(); }

 private:
  struct Item {
    double due;
    int64_t frame;
    uint64_t order;
    std::function<void()> call;
  };
  std::vector<Item> items_;
  uint64_t nextOrder_ = 0;
};

}  // namespace velmora
