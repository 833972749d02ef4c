#pragma once
#include <vector>

#include "engine/core/Transform.h"

namespace velmora {

// The local values of a transform and of every parent above it, as they were when taken.
// Every world value (position, rotation, scale, TransformPoint) is worked out from exactly
// these, so while a transform still matches its snapshot bit for bit, whatever was derived
// from it at the time is still exactly right. Transforms are written freely, so matching
// costs a comparison per level up the chain; nothing has to report a change.
class TransformSnapshot {
 public:
  // True when `t` and its parents hold the values taken last (false before the first Take).
  bool Matches(const Transform& t) const;
  void Take(const Transform& t);
  // Nothing taken: the next Matches is false.
  void Clear() { links_.clear(); }

 private:
  struct Link {
    const Transform* parent;  // compared, never followed: the chain is walked from the live transform
    Vector3 position, scale;
    Quaternion rotation;
  };
  std::vector<Link> links_;  // the transform first, then each parent up to the root
};

}  // namespace velmora
