#include "player/FirstPersonController.h"

#include "engine/render/Camera.h"

namespace velmora {

void FirstPersonController::Describe(TypeBuilder<FirstPersonController>& t) {
  t.Field("m_MouseLook", &FirstPersonController::m_MouseLook);
  t.Field("canRotate", &FirstPersonController::canRotate);
  t.Operation("ReInitMouseLook", &FirstPersonController::ReInitMouseLook);
}

void FirstPersonController::Start() {
  m_Camera = Camera::main();
  ReInitMouseLook();
}

void FirstPersonController::Update() {
  // Without a camera there is nothing to tilt and no view to turn.
  if (!canRotate || !m_Camera) return;
  m_MouseLook.LookRotation(transform(), m_Camera->transform());
}

void FirstPersonController::ReInitMouseLook() {
  if (!m_Camera) return;
  m_MouseLook.Init(transform(), m_Camera->transform());
}

}  // namespace velmora
