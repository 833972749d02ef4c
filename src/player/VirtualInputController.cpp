#include "player/VirtualInputController.h"

#include "player/FirstPersonController.h"
#include "player/FixedTouchField.h"

namespace velmora {

void VirtualInputController::Describe(TypeBuilder<VirtualInputController>& t) {
  t.Field("characterType", &VirtualInputController::characterType);
  t.Field("TouchField", &VirtualInputController::TouchField);
}

void VirtualInputController::Start() {
  if (characterType == CHARACTER_TYPE::character_controller) fps = GetComponent<FirstPersonController>();
}

void VirtualInputController::Update() {
  if (characterType != CHARACTER_TYPE::character_controller || !fps || !TouchField) return;
  fps->m_MouseLook.LookAxis = TouchField->TouchDist;
}

}  // namespace velmora
