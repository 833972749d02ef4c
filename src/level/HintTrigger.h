#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// A volume on the ride that announces what comes next: the first time the player rides
// into it, it shows `hint` (words in both languages that remove themselves once read) and
// switches itself off, so a set piece never starts unannounced and is said only once.
class HintTrigger : public Component {
 public:
  static constexpr const char* kTypeName = "HintTrigger";

  Ref<GameObject> hint;  // the words to show; usually inactive until now

  void OnTriggerEnter(Collider& other) override;

  static void Describe(TypeBuilder<HintTrigger>& t);
};

}  // namespace velmora
