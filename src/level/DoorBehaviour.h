#pragma once
#include "level/OpeningBehaviour.h"

namespace velmora {

// A door that opens as the player rides through its trigger volume and closes behind. One
// that opens only once switches its volume off on opening and stays open.
class DoorBehaviour : public OpeningBehaviour {
 public:
  static constexpr const char* kTypeName = "DoorBehaviour";
  static constexpr const char* OPEN_CLIP = "SFX/door_open";

  bool onlyOpenOnce = false;  // the door stops reacting after its first opening

  static void Describe(TypeBuilder<DoorBehaviour>& t);

 protected:
  const char* ReactsToTag() const override { return "Player"; }
  const char* ClipPath() const override { return OPEN_CLIP; }
  void Opened() override;
};

}  // namespace velmora
