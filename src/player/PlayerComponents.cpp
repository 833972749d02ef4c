#include "player/PlayerComponents.h"

#include "player/FirstPersonController.h"
#include "player/FixedButton.h"
#include "player/FixedTouchField.h"
#include "player/VirtualInputController.h"

namespace velmora {
void RegisterPlayerComponents() {
  TypeOf<FixedTouchField>();
  TypeOf<VirtualInputController>();
  TypeOf<FirstPersonController>();
  TypeOf<FixedButton>();
}
}  // namespace velmora
