#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// On a boss's weak-point group, beside its CriticalPointTargetActivator: each time the group
// is shown it shows `hint` too. A hint that removes itself once read (DestroyAfterSeconds)
// therefore appears at the first exposure only.
class WeakPointHint : public Component {
 public:
  static constexpr const char* kTypeName = "WeakPointHint";

  Ref<GameObject> hint;  // the words telling the player what the glowing points are for

  void OnEnable() override;

  static void Describe(TypeBuilder<WeakPointHint>& t);
};

}  // namespace velmora
