#pragma once
#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"

namespace velmora {

// Keeps the gun hung from the camera inside the picture on a narrow screen: on a phone held
// upright the view is far narrower than it is tall, and a gun placed for a wide screen sits
// past its right edge, muzzle flash and all. The gun's side offset is cut to a fraction of
// the half-width the camera sees at the gun's depth; its height and depth stay.
class WeaponFraming : public Component {
 public:
  static constexpr const char* kTypeName = "WeaponFraming";

  float maxSideFraction = 0.42f;  // of the visible half-width at the gun's depth
  Vector3 restPosition;           // the local position content gave; taken on load

  void Awake() override;
  void LateUpdate() override;

  static void Describe(TypeBuilder<WeaponFraming>& t);
};

}  // namespace velmora
