#include "frontend/PauseController.h"

#include "engine/ui/Slider.h"
#include "save/SavedDataManager.h"

namespace velmora {

void PauseController::Describe(TypeBuilder<PauseController>& t) {
  t.Field("pausePanel", &PauseController::pausePanel);
  t.Field("sensibilitySlider", &PauseController::sensibilitySlider);
  t.Field("firstPersonController", &PauseController::firstPersonController);
  t.Operation("DoPause", &PauseController::DoPause);
  t.Operation("SetNewSensibility", &PauseController::SetNewSensibility);
}

void PauseController::Start() {
  // A scene left while paused (other than through the menu button) arrives frozen.
  Time& time = gameObject->engine().time;
  if (time.timeScale != 1) time.timeScale = 1;
  savedDataManager = SavedDataManager::dataManagerInstance;
  GetSensibilityValue();
}

void PauseController::DoPause() {
  bool wasPaused = isPaused;
  isPaused = !wasPaused;
  gameObject->engine().time.timeScale = wasPaused ? 1.0f : 0.0f;
  if (pausePanel) pausePanel->SetActive(isPaused);
  // The panel's readouts were hidden when the slider took the saved value on the first frame,
  // and a hidden object hears no messages; now they can, so they are told the value again.
  if (isPaused && sensibilitySlider) sensibilitySlider->onValueChanged.Invoke(sensibilitySlider->value);
}

void PauseController::SetNewSensibility() {
  if (!sensibilitySlider) return;
  float value = sensibilitySlider->value;
  if (savedDataManager) savedDataManager->SaveSensibilityValue(value);
  if (FirstPersonController* fps = firstPersonController.get()) {
    fps->m_MouseLook.XSensitivity = value;
    fps->m_MouseLook.YSensitivity = value;
  }
}

// Through SetValue, as a player's change would be, so the slider's handle and its bound
// readouts follow the saved value.
void PauseController::GetSensibilityValue() {
  if (sensibilitySlider && savedDataManager) sensibilitySlider->SetValue(savedDataManager->sensibility);
}

}  // namespace velmora
