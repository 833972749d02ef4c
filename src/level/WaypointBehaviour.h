#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace velmora {

// A waypoint of the level's path. Its flags tell the ride what to do on arrival; a stop owns
// its enemy group (the waypoint's direct children): it wakes them when the ride arrives,
// tracks the nearest living one, counts them down as they die and, when the last is gone,
// lets the ride go on and clears the group away.
class WaypointBehaviour : public Component {
 public:
  static constexpr const char* kTypeName = "WaypointBehaviour";

  bool isLocked = false;              // arriving stops the ride and wakes the group
  bool ignoreLock = false;            // with isLocked or forceStop: wake the group but ride on
  bool ignoreRotation = false;        // leaving here, the view is not turned toward the next waypoint
  bool canRotateWhileMoving = false;  // from here on the player may turn the view while riding
  int32_t childCount = 0;             // enemies of the group not yet defeated
  std::vector<Ref<GameObject>> enemyChildsList;  // the group, in child order
  bool LoopActivator = false;         // arriving starts a loop (once: the ride clears it)
  bool isLoop = false;                // part of a loop's run; not counted for the progress bar
  bool forceStop = false;             // for the ride, the same as isLocked
  bool finalWaypoint = false;         // with isLocked or forceStop: arriving wins the level
  bool playerFall = false;            // arriving hands the player over to physics
  Ref<GameObject> nearestEnemy;       // the group member chosen each frame; may be none

  void Awake() override;
  void Update() override;

  void ActivateEnemies();
  void CheckForWaypointCompletion();
  // The living enemy nearest to the player (the first in list order on a tie); once all are
  // dead, the last one not yet destroyed; none when the group is empty or gone.
  GameObject* GetNearestEnemy() const;

  static void Describe(TypeBuilder<WaypointBehaviour>& t);

 private:
  void GetTotalChilds();
  void ResumeGameMovement();
  void RemoveAllChilds();
  bool HoldsTheRide() const { return (isLocked || forceStop) && !ignoreLock; }

  // A stop's group shot dead before the ride gets there (a player may pick them off on the
  // way in) must neither release the stop the ride is standing at now nor leave this one
  // holding the ride for good: the release waits for the arrival.
  bool rideArrived_ = false;
  bool releaseOnNextStep_ = false;
};

}  // namespace velmora
