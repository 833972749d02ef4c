/*
 * Requests the type record of each player component for its side effect and drops the result. A
 * component left out of this list is not made known to the content loader by this call.
 */
#include "player/PlayerComponents.h"

#include "player/FirstPersonController.h"
#include "player/FixedButton.h"
#include "player/FixedTouchField.h"
#include "player/HealthController.h"
#include "player/ShootingController.h"
#include "player/TargetController.h"
#include "player/VirtualInputController.h"
#include "player/WeaponFraming.h"

namespace velmora {
void RegisterPlayerComponents() {
  TypeOf<FixedTouchField>();
  TypeOf<VirtualInputController>();
  TypeOf<FirstPersonController>();
  TypeOf<FixedButton>();
  TypeOf<ShootingController>();
  TypeOf<TargetController>();
  TypeOf<HealthController>();
  TypeOf<WeaponFraming>();
}
}  // namespace velmora
