#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// Marks the final boss's animated model. The boss's own animator calls the boss directly,
// so the marker carries nothing.
class FinalBossAnimationLinker : public Component {
 public:
  static constexpr const char* kTypeName = "FinalBossAnimationLinker";
  static void Describe(TypeBuilder<FinalBossAnimationLinker>&) {}
};

}  // namespace velmora
