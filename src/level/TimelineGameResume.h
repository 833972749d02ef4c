#pragma once
#include "engine/core/Engine.h"
#include "level/GameController.h"

namespace velmora {

class SequencePlayer;

// Hands the level back from a scripted sequence. It sits on an object that stays inactive
// until the sequence switches it on at its end; every enabling gives the ride, the player and
// the player's view back and starts the boss's fight.
class TimelineGameResume : public Component {
 public:
  static constexpr const char* kTypeName = "TimelineGameResume";
  static void Describe(TypeBuilder<TimelineGameResume>& t);

  Ref<SequencePlayer> timeline;        // the scripted sequence to stop
  Ref<GameObject> cameraToDisable;     // the sequence's own camera
  Ref<GameController> gameController;  // the level's ride controller
  Ref<GameObject> player;              // the player object
  Ref<GameObject> boss;                // told "StartAttack"
  GameController::MOVEMENT_STATE movementStateToResume = GameController::MOVEMENT_STATE::move;

  void OnEnable() override;
};

}  // namespace velmora
