#pragma once
#include "engine/core/Engine.h"

namespace velmora {

class GameController;

// The re-centering control of a fight with an opponent that moves around the player (a
// mutant, a boss). It lives on the fight's re-centering interface, enabled while that shows:
// its button appears while the opponent is outside a cone around the player's facing, and
// pressing it turns the body (about the vertical) and the view (pitch only) toward the
// opponent in a short eased turn. While enabled it hides the easy-mode turn-to-nearest-enemy
// button and gives it back, on easy only, when disabled.
class ReCenterController : public Component {
 public:
  static constexpr const char* kTypeName = "ReCenterController";
  static void Describe(TypeBuilder<ReCenterController>& t);

  Ref<GameController> gameController;  // its player is the object turned
  Ref<Transform> boss;                 // the opponent; the body turns toward its position
  Ref<Transform> bossBipTarget;        // a point on the opponent's body; the view's pitch aims at it
  Ref<GameObject> buttonReCenter;      // shown while the opponent is off-centre
  Ref<GameObject> targetButton;        // the easy-mode turn-to-nearest-enemy button; may be unset
  float minViewValue = 0.8f;           // cosine of the view cone's half angle (0.8: about 36.87 degrees);
                                       // a narrower view (a tall screen) narrows the cone to fit it
  float rotationDuration = 0.3f;       // seconds of the re-center turn

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  // The re-center button's handler: starts a turn (a second press during one adds a parallel
  // turn toward the same targets).
  void RotateTowardsBoss();

  // The cosine below which the button shows: minViewValue, or the view's own sides where they
  // are nearer than that (the opponent's middle within 90% of the half width of the view).
  float ViewThreshold() const;

 private:
  Routine Rotate();
  GameObject* Player() const;
  Transform* ViewCamera() const;
  // The look takes the heading the body and view have now as its own.
  void SettleLook();

  // Turns running. The interface hidden mid-turn (the opponent's death) ends them, and the
  // look, not yet told of the turn, would snap the view back to where it was before the press.
  int turnsRunning_ = 0;
};

}  // namespace velmora
