#pragma once
#include "engine/core/Engine.h"

namespace velmora {

class GameController;
class SequencePlayer;

// A volume that hands the level to a scripted sequence the first time the player passes
// through it (an enemy walking through is no one: level 5's gate zombie set off the boss's
// entrance while the player still fought at the stop before): the ride stops, the player
// object goes (its camera with it, so the sequence's own camera shows), the sequence plays
// and the boss music starts.
class TimelineActivator : public Component {
 public:
  static constexpr const char* kTypeName = "TimelineActivator";
  static void Describe(TypeBuilder<TimelineActivator>& t);

  Ref<SequencePlayer> timeline;        // the scripted sequence to play
  Ref<GameController> gameController;  // the level's ride controller
  Ref<GameObject> player;              // the player object; unset, a body tagged "Player" sets it off

  void OnTriggerEnter(Collider& other) override;
  void Update() override;

 private:
  void HandOver();
  bool heldForRevive_ = false;  // entered while the lose panel waited
};

}  // namespace velmora
