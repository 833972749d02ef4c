#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"
#include "player/FirstPersonController.h"

namespace velmora {

class SavedDataManager;
class Slider;

// The level's pause: the pause button freezes the game (time scale 0) and shows the pause
// panel, pressing it or the panel's resume button again lets the game run on. The panel's
// slider sets the look sensitivity, saved at once and applied to the running look. Every
// level starts running, even when the scene before it was left frozen.
class PauseController : public Component {
 public:
  static constexpr const char* kTypeName = "PauseController";

  Ref<GameObject> pausePanel;       // active exactly while paused
  Ref<Slider> sensibilitySlider;    // look sensitivity
  Ref<FirstPersonController> firstPersonController;  // the player's look takes the slider's value

  void Start() override;

  // The pause and resume buttons: flips between running and paused. Showing the panel
  // tells its readouts the slider's value.
  void DoPause();
  // The slider: saves its value as the look sensitivity and applies it to both look axes.
  void SetNewSensibility();

  static void Describe(TypeBuilder<PauseController>& t);

 private:
  void GetSensibilityValue();

  bool isPaused = false;
  Ref<SavedDataManager> savedDataManager;  // the surviving settings; found on the first frame
};

}  // namespace velmora
