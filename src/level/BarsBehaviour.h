#pragma once
#include "level/OpeningBehaviour.h"

namespace velmora {

// Jail bars that rise while an enemy walks through their trigger volume and drop behind it.
class BarsBehaviour : public OpeningBehaviour {
 public:
  static constexpr const char* kTypeName = "BarsBehaviour";
  static constexpr const char* OPEN_CLIP = "SFX/jail_door_open";

  static void Describe(TypeBuilder<BarsBehaviour>& t) { DescribeOpening(t); }

 protected:
  const char* ReactsToTag() const override { return "Enemy"; }
  const char* ClipPath() const override { return OPEN_CLIP; }
};

}  // namespace velmora
