/*
 * Copies the touch field's drag into the look axis of the controller on the same object, once per
 * update, and does nothing while any of the pieces is missing.
 */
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
  Vector2 drag = TouchField->TouchDist;
  // Flips the local copy, so the touch field's own measurement keeps its sign.
  if (invertLook) drag.y = -drag.y;
  fps->m_MouseLook.LookAxis = drag;
}

}  // namespace velmora
