#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeOf.h"

namespace velmora {

// Scrolls the texture of the renderer on the same object: its offset is game time times
// the scroll speeds, so it stands still while the game is paused.
class UVDisplacement : public Component {
 public:
  static constexpr const char* kTypeName = "UVDisplacement";

  float ScrollX = 0.5f;  // texture offset per second along u
  float ScrollY = 0.5f;  // texture offset per second along v

  void Update() override;

  static void Describe(TypeBuilder<UVDisplacement>& t);
};

}  // namespace velmora
