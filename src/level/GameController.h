#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

class Animator;
class EndgameGUIController;
class FirstPersonController;
class Image;
class SavedDataManager;
class ScoreController;
class WaypointBehaviour;

// The level's one controller. This half is the ride: it carries the player along the path of
// waypoints at a constant speed, turns the view toward each next waypoint, halts at stops
// until their group is gone, circles loops until something ends them, applies the saved look
// sensitivity and turns the saved difficulty into the factors that enemies read.
// The other half (winning, losing, the revive, score and unlocking) shares these fields.
class GameController : public Component {
 public:
  static constexpr const char* kTypeName = "GameController";
  enum class MOVEMENT_STATE : int32_t { move = 0, shoot = 1, loop = 2, ended = 3 };

  MOVEMENT_STATE movementState = MOVEMENT_STATE::move;  // read and written by other components
  Ref<GameObject> player;                    // the object tagged "Player"; found on the first frame
  Ref<FirstPersonController> fps;            // the player's first-person character
  Ref<Transform> movementPointsParent;       // its direct children are the waypoints, in order
  std::vector<Ref<Transform>> movementPointsList;  // the waypoints; filled on the first frame
  int32_t destPoint = 0;                     // index of the destination waypoint
  float speed = 1;                           // world units per second
  float delayTime = 1;                       // seconds from the end of a stop to riding on
  Ref<Image> progressFill;                   // the level progress bar
  float waypointsReached = 0;                // arrivals while in move
  float totalWaypoints = 0;                  // waypoints that are not loop waypoints
  float rotationDuration = 0.8f;             // seconds of the turn toward the next waypoint
  float targetRotationDuration = 0.3f;       // seconds of the turn toward the nearest enemy
  bool loopEndFixedWaypoint = false;         // a loop's end heads for fixedEndWaypoint
  Ref<GameObject> fixedEndWaypoint;          // one of the waypoints
  bool canRotateWhileMoving = false;         // copied from each waypoint examined
  int32_t healthFactor = 0;                  // difficulty: added to each enemy's health
  float attackingTimeFactor = 0;             // difficulty: seconds off each enemy's time between attacks
  int32_t pointsGivenFactor = 0;             // difficulty: points added to each kill
  int32_t pointsRemovedFactor = 0;           // difficulty: points added to each penalty
  Ref<EndgameGUIController> endgameGUIController;  // on this object (outcome half)
  Ref<ScoreController> scoreController;      // on this object (outcome half)
  Ref<SavedDataManager> savedDataManager;    // the saved settings
  bool hasUsedSecondChance = false;          // the level's one revive is spent (outcome half)
  Ref<Animator> reviveAnimator;              // plays "show" on a revive (outcome half)
  MOVEMENT_STATE lastMovementState = MOVEMENT_STATE::move;  // state at a loss (outcome half)
  int32_t loopPointBegining = 0;             // index of the waypoint that started the current loop

  void Start() override;
  void Update() override;

  // --- the ride ---
  // A stop's group is gone: ride on after delayTime.
  void ResumeMovement();
  // Halts the ride for a while, then leaves it circling (content may call this).
  void StopMovementForSeconds(float secondsToWait);
  // Ends the current loop (a dying mutant, the boss).
  void EndLoop();
  // A routine, run by whoever starts it, that turns the player toward the current stop's
  // nearest enemy.
  Routine RotateTowardsNearestEnemy();
  // The ride's state as a sequence, a boss or a timed halt sets it from outside. While the
  // lose panel waits it is the state the revive returns to, so nothing rides on under the
  // panel; once the level is won the ride stays ended.
  void SetRideState(MOVEMENT_STATE state);
  // The lose panel is up, waiting for a revive or a retry.
  bool lossWaiting() const { return lossWaiting_; }

  // --- level outcome ---
  // The level is won: win panel, the ride ends, the level's achievement, the next level
  // unlocked (the leaderboard after the last one) and the first win's score counted. A win
  // that comes while the lose panel waits follows the revive instead.
  void WinGame();
  // The player's health is gone: lose panel with continue (before a revive) or retry, and
  // the ride ends, keeping its state for a revive. Nothing once the level is won.
  void LoseGame();
  // A rewarded advert was watched to the end: the ride picks up where it was, health refilled
  // and five seconds of invulnerability.
  void Revive();

  static void Describe(TypeBuilder<GameController>& t);

 private:
  void GetControllers();
  void SetSensibility();
  void SetDifficulty();
  void CheckIfBannerActive();
  void GetMovementPoints();
  void ChooseNextPoint();
  void ChooseNextLoopPoint();
  void CheckForSpecialWaypoint();
  void MovePlayer();
  Routine ResumeDelay();
  Routine RotateTowardsWaypoint();
  Routine StopMovementRoutine(float secondsToWait);
  void FillProgressBar();
  void UnlockLevelAchievement();
  void UnlockNextLevel();
  void SaveToGlobalScore();
  void AddScoreToLeaderboard();

  // The waypoint at an index of movementPointsList (wrapping), or null.
  WaypointBehaviour* WaypointAt(int32_t index) const;
  Transform* Destination() const;
  // The player's view camera.
  Transform* ViewCamera() const;

  // Which of the two outcomes came first. A delayed win (the horde's end, the final boss's
  // death) may come after a loss, and a projectile may land after a win; the first one stands.
  bool won_ = false;
  bool lossWaiting_ = false;  // the lose panel waits for a revive or a retry
  bool winWaiting_ = false;   // a win that came while the lose panel waited; the revive brings it

  // The banner stays loaded once hidden, so "active" alone would hide it (and log) every
  // frame: it is hidden once, and again only if it shows again.
  bool bannerDisabled = false;
};

}  // namespace velmora

template <>
struct velmora::EnumNames<velmora::GameController::MOVEMENT_STATE> {
  static constexpr std::array<const char*, 4> names{"move", "shoot", "loop", "ended"};
};
