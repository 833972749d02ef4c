#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// A boss that counts the hits on its weak points itself (the final boss): a health pool that
// serves it reports each weak-point hit, whatever its damage, and leaves the rest to the boss.
class HitCountedBoss : public Component {
 public:
  static constexpr const char* kTypeName = "HitCountedBoss";

  // One weak point was hit.
  virtual void Stagger() = 0;
};

}  // namespace velmora
