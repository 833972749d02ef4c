#include "level/GameController.h"

#include <iterator>

#include "engine/math/Mathf.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/store/Store.h"
#include "level/EndgameGUIController.h"
#include "level/ScoreController.h"
#include "level/WaypointBehaviour.h"
#include "player/HealthController.h"
#include "services/PlayServices.h"
#include "services/ServiceIds.h"
#include "player/FirstPersonController.h"
#include "save/SaveKeys.h"
#include "save/SavedDataManager.h"
#include "services/AdManager.h"

namespace velmora {

namespace {
constexpr float kArrivalDistance = 0.5f;  // world units; strictly closer counts as arrived
constexpr int kLevelFrameRate = 30;
constexpr const char* kLoopOrEndLine = "Ended game or entered in a loop...";

// What each difficulty adds to the enemies, by DIFFICULTY value, and whether the player gets
// the turn-to-the-nearest-enemy button.
struct DifficultyFactors {
  int32_t health;
  float attackingTime;  // seconds off each enemy's attack time
  int32_t pointsGiven, pointsRemoved;
  bool nearestEnemyButton;
};
constexpr DifficultyFactors kFactors[] = {
    {0, 0.0f, 0, 0, true},     // easy
    {2, 1.0f, 5, 3, false},    // medium
    {4, 1.5f, 10, 5, false},   // hard
};
}  // namespace

void GameController::Describe(TypeBuilder<GameController>& t) {
  t.Field("movementState", &GameController::movementState);
  t.Field("movementPointsParent", &GameController::movementPointsParent);
  t.Field("speed", &GameController::speed);
  t.Field("delayTime", &GameController::delayTime);
  t.Field("progressFill", &GameController::progressFill);
  t.Field("rotationDuration", &GameController::rotationDuration);
  t.Field("targetRotationDuration", &GameController::targetRotationDuration);
  t.Field("loopEndFixedWaypoint", &GameController::loopEndFixedWaypoint);
  t.Field("fixedEndWaypoint", &GameController::fixedEndWaypoint);
  t.Field("reviveAnimator", &GameController::reviveAnimator);
  t.Operation("ResumeMovement", &GameController::ResumeMovement);
  t.Operation("StopMovementForSeconds", &GameController::StopMovementForSeconds);
  t.Operation("EndLoop", &GameController::EndLoop);
  t.Operation("WinGame", &GameController::WinGame);
  t.Operation("LoseGame", &GameController::LoseGame);
  t.Operation("Revive", &GameController::Revive);
  // Enemies present at load read the difficulty factors on their own first frame.
  t.ExecutionOrder(-1000);
}

// ---------------------------------------------------------------- first frame, every frame

void GameController::Start() {
  Engine& e = gameObject->engine();
  e.time.targetFrameRate = kLevelFrameRate;
  // A level run without the menu before it has no advert manager: nothing to hide.
  if (AdManager::instance) AdManager::instance->HideBanner();

  player = e.FindWithTag("Player");
  fps = player ? player->GetComponent<FirstPersonController>() : nullptr;
  savedDataManager = SavedDataManager::dataManagerInstance;
  GetControllers();

  GetMovementPoints();
  SetSensibility();
  SetDifficulty();
  // destPoint is 0: the first waypoint counts as reached, its flags apply at once.
  ChooseNextPoint();
}

void GameController::Update() {
  CheckIfBannerActive();
  FillProgressBar();

  switch (movementState) {
    case MOVEMENT_STATE::move: {
      Transform* dest = Destination();
      if (player && dest && Vector3::Distance(player->transform.position(), dest->position()) < kArrivalDistance) {
        waypointsReached += 1;
        ChooseNextPoint();
      }
      // Also in the frame of arrival, toward the new destination, whatever state that left.
      MovePlayer();
      if (fps) fps->canRotate = canRotateWhileMoving;
      break;
    }
    case MOVEMENT_STATE::loop: {
      Transform* dest = Destination();
      if (player && dest && Vector3::Distance(player->transform.position(), dest->position()) < kArrivalDistance)
        ChooseNextLoopPoint();
      MovePlayer();
      if (fps) fps->canRotate = true;
      break;
    }
    case MOVEMENT_STATE::shoot:
      if (fps) fps->canRotate = true;
      break;
    case MOVEMENT_STATE::ended:
      break;
  }
}

// ---------------------------------------------------------------- public operations

void GameController::ResumeMovement() { StartRoutine(ResumeDelay()); }

void GameController::StopMovementForSeconds(float secondsToWait) { StartRoutine(StopMovementRoutine(secondsToWait)); }

void GameController::EndLoop() {
  if (loopEndFixedWaypoint) {
    // While still in loop: the current destination's flags apply and the index advances,
    // then the ride heads for the fixed end instead.
    ChooseNextPoint();
    for (size_t i = 0; i < movementPointsList.size(); ++i)
      if (fixedEndWaypoint && movementPointsList[i].get() == &fixedEndWaypoint->transform)
        destPoint = static_cast<int32_t>(i);
  }
  SetRideState(MOVEMENT_STATE::move);
}

Routine GameController::RotateTowardsNearestEnemy() {
  Ref<GameController> self = this;  // runs on another component, which may outlive this one
  Ref<WaypointBehaviour> stop = WaypointAt(destPoint - 1);
  if (movementState != MOVEMENT_STATE::shoot || !stop || !stop->nearestEnemy || !player) {
    co_await NextFrame{};
    co_return;
  }
  float t = 0;
  Quaternion target = player->transform.rotation();
  while (t < targetRotationDuration) {
    t += gameObject->engine().time.deltaTime;
    GameObject* enemy = stop ? stop->nearestEnemy.get() : nullptr;
    if (!enemy) break;  // the group is gone: settle on the last heading
    target = Quaternion::LookRotation(enemy->transform.position() - player->transform.position()).normalized();
    // A turn about the vertical only; dropping x and z leaves a shorter quaternion, so it is
    // normalised again before any transform takes it.
    target.x = 0;
    target.z = 0;
    target = target.normalized();
    float fraction = t / targetRotationDuration;
    player->transform.SetRotation(Quaternion::Slerp(player->transform.rotation(), target, fraction));
    if (Transform* cam = ViewCamera())
      cam->localRotation = Quaternion::Slerp(cam->localRotation, Quaternion::identity(), fraction);
    co_await NextFrame{};
    if (!self || !player) co_return;
  }
  player->transform.SetRotation(target);
  if (Transform* cam = ViewCamera()) cam->localRotation = Quaternion::identity();
  if (auto* look = player->GetComponent<FirstPersonController>()) look->ReInitMouseLook();
}

// ---------------------------------------------------------------- level outcome

void GameController::WinGame() {
  if (lossWaiting_) {
    winWaiting_ = true;
    return;
  }
  won_ = true;
  if (endgameGUIController) endgameGUIController->EnableWinPanel();
  movementState = MOVEMENT_STATE::ended;
  UnlockLevelAchievement();
  UnlockNextLevel();
  SaveToGlobalScore();
}

void GameController::LoseGame() {
  if (won_) return;
  lossWaiting_ = true;
  if (endgameGUIController) {
    endgameGUIController->EnableLosePanel();
    GameObject* button = hasUsedSecondChance ? endgameGUIController->buttonRetry.get()
                                             : endgameGUIController->buttonContinue.get();
    if (button) button->SetActive(true);
  }
  lastMovementState = movementState;
  movementState = MOVEMENT_STATE::ended;
}

void GameController::SetRideState(MOVEMENT_STATE state) {
  if (won_) return;
  if (lossWaiting_) lastMovementState = state;
  else movementState = state;
}

void GameController::Revive() {
  hasUsedSecondChance = true;
  movementState = lastMovementState;
  if (endgameGUIController) endgameGUIController->DisableAllGUI();
  Engine& e = gameObject->engine();
  if (auto* health = e.FindObjectOfType<HealthController>()) {
    health->InitializeHealth();
    health->isDead = false;
  }
  if (reviveAnimator) reviveAnimator->SetTrigger("show");
  // The invulnerability runs on the health's own object, so the ride's turns, which stop the
  // ride's routines, never cut it short.
  if (player)
    if (auto* health = player->GetComponent<HealthController>()) health->StartRoutine(health->BecomeInvulnerable());
  lossWaiting_ = false;
  if (winWaiting_) {
    winWaiting_ = false;
    WinGame();
  }
}

// ---------------------------------------------------------------- private steps

void GameController::GetControllers() {
  endgameGUIController = GetComponent<EndgameGUIController>();
  scoreController = GetComponent<ScoreController>();
}

// Level b's achievement and its line; a scene that is not a level unlocks nothing.
void GameController::UnlockLevelAchievement() {
  struct LevelAchievement {
    const char* line;
    const std::string* id;
  };
  const LevelAchievement byLevel[] = {
      {"Finished level 1!", &ServiceIds::achievement_zombie_destroyer},
      {"Finished level 2!", &ServiceIds::achievement_robot_nightmare},
      {"Finished level 3!", &ServiceIds::achievement_mutant_slayer},
      {"Finished level 4!", &ServiceIds::achievement_laboratory_run},
      {"Finished level 5!", &ServiceIds::achievement_ended_the_nightmare},
  };
  int b = gameObject->engine().activeSceneIndex;
  if (b < 1 || b > 5) return;
  gameObject->engine().log.Info(byLevel[b - 1].line);
  if (PlayServices::instance) PlayServices::instance->UnlockAchievement(*byLevel[b - 1].id);
}

void GameController::UnlockNextLevel() {
  int b = gameObject->engine().activeSceneIndex;
  if (b == 5) {
    AddScoreToLeaderboard();
    return;
  }
  GameStore(gameObject->engine()).SaveBool(SaveKeys::unlocked_level(b - 1), true);
}

// A level's score counts toward the global score on its first win only.
void GameController::SaveToGlobalScore() {
  Store& store = GameStore(gameObject->engine());
  std::string counted = SaveKeys::score_counted(gameObject->engine().activeSceneIndex);
  if (store.Exists(counted)) return;
  store.SaveBool(counted, true);
  bool held = false;
  int32_t global = Mathf::SaturatingAdd(store.LoadInt(SaveKeys::global_score), scoreController ? scoreController->actualScore : 0, &held);
  if (held) gameObject->engine().log.Warning("GameController: the global score is held at its limit");
  store.SaveInt(SaveKeys::global_score, global);
}

// Runs before this win's own score is added: the last level posts the total of the others.
void GameController::AddScoreToLeaderboard() {
  int32_t s = GameStore(gameObject->engine()).LoadInt(SaveKeys::global_score);
  gameObject->engine().log.Info("Saving score to leaderboard! " + std::to_string(s));
  if (PlayServices::instance) PlayServices::instance->AddScoreToLeaderboard(ServiceIds::leaderboard_velmora_leaderboard, s);
}

void GameController::SetSensibility() {
  if (!fps || !savedDataManager) return;
  fps->m_MouseLook.XSensitivity = savedDataManager->sensibility;
  fps->m_MouseLook.YSensitivity = savedDataManager->sensibility;
}

void GameController::SetDifficulty() {
  if (!savedDataManager) return;
  // A stored value of no difficulty changes nothing.
  auto d = static_cast<size_t>(savedDataManager->difficulty);
  if (d >= std::size(kFactors)) return;
  const DifficultyFactors& f = kFactors[d];
  healthFactor = f.health;
  attackingTimeFactor = f.attackingTime;
  pointsGivenFactor = f.pointsGiven;
  pointsRemovedFactor = f.pointsRemoved;
  if (GameObject* button = gameObject->engine().FindWithTag("RotateTowardsEnemyButton"))
    button->SetActive(f.nearestEnemyButton);
}

void GameController::CheckIfBannerActive() {
  AdManager* ads = AdManager::instance;
  if (!ads || !ads->IsBannerActive()) return;
  if (bannerDisabled && !ads->IsBannerShowing()) return;
  gameObject->engine().log.Info("Disable banner");
  ads->HideBanner();
  bannerDisabled = true;
}

void GameController::GetMovementPoints() {
  if (!movementPointsParent) return;
  for (Transform* child : movementPointsParent->children()) {
    movementPointsList.emplace_back(child);
    auto* w = child->gameObject->GetComponent<WaypointBehaviour>();
    if (!w || !w->isLoop) totalWaypoints += 1;
  }
}

void GameController::ChooseNextPoint() {
  if (movementPointsList.empty()) return;
  const int32_t reached = destPoint;
  CheckForSpecialWaypoint();
  destPoint = (destPoint + 1) % static_cast<int32_t>(movementPointsList.size());

  if (movementState == MOVEMENT_STATE::loop || movementState == MOVEMENT_STATE::ended) {
    gameObject->engine().log.Info(kLoopOrEndLine);
    return;
  }
  // No new turn; one already running goes on toward the new destination, which it re-reads.
  if (WaypointBehaviour* w = WaypointAt(reached); w && w->ignoreRotation) return;

  StopAllRoutines();
  StartRoutine(RotateTowardsWaypoint());
}

void GameController::ChooseNextLoopPoint() {
  if (movementPointsList.empty()) return;
  const auto count = static_cast<int32_t>(movementPointsList.size());
  WaypointBehaviour* next = WaypointAt(destPoint + 1);
  if (next && next->isLoop) destPoint = (destPoint + 1) % count;
  else destPoint = loopPointBegining;
}

void GameController::CheckForSpecialWaypoint() {
  WaypointBehaviour* w = WaypointAt(destPoint);
  if (!w) return;
  if (w->isLocked || w->forceStop) {
    movementState = MOVEMENT_STATE::shoot;
    w->gameObject->SendMessage("ActivateEnemies");
    if (w->ignoreLock) movementState = MOVEMENT_STATE::move;
    if (w->finalWaypoint) WinGame();
  }
  if (w->LoopActivator) {
    w->LoopActivator = false;  // a loop starts only once
    movementState = MOVEMENT_STATE::loop;
    loopPointBegining = destPoint;
  }
  if (w->playerFall && player)
    if (auto* body = player->GetComponent<Rigidbody>()) body->isKinematic = false;
  canRotateWhileMoving = w->canRotateWhileMoving;
}

void GameController::MovePlayer() {
  Transform* dest = Destination();
  if (!player || !dest) return;
  Transform& p = player->transform;
  p.SetPosition(Vector3::MoveTowards(p.position(), dest->position(), speed * gameObject->engine().time.deltaTime));
}

Routine GameController::ResumeDelay() {
  co_await WaitForSeconds{delayTime};
  // A loss meanwhile (an orb still in flight when its group died) holds the ride behind the
  // lose panel; the revive puts back the stop, so the ride goes on after it, not never.
  while (movementState == MOVEMENT_STATE::ended) co_await NextFrame{};
  movementState = MOVEMENT_STATE::move;
  StartRoutine(RotateTowardsWaypoint());
}

Routine GameController::RotateTowardsWaypoint() {
  if (!player) co_return;
  if (movementState == MOVEMENT_STATE::shoot && fps) fps->canRotate = false;
  float t = 0;
  Quaternion target = player->transform.rotation();
  while (t < rotationDuration) {
    t += gameObject->engine().time.deltaTime;
    // Both ends may move, and the destination may change under a running turn.
    if (Transform* dest = Destination())
      target = Quaternion::LookRotation(dest->position() - player->transform.position()).normalized();
    float fraction = t / rotationDuration;
    player->transform.SetRotation(Quaternion::Slerp(player->transform.rotation(), target, fraction));
    if (Transform* cam = ViewCamera())
      cam->localRotation = Quaternion::Slerp(cam->localRotation, Quaternion::identity(), fraction);
    co_await NextFrame{};
    if (!player) co_return;
  }
  player->transform.SetRotation(target);
  if (fps) {
    fps->ReInitMouseLook();
    if (movementState == MOVEMENT_STATE::shoot) fps->canRotate = true;
  }
}

Routine GameController::StopMovementRoutine(float secondsToWait) {
  SetRideState(MOVEMENT_STATE::shoot);
  co_await WaitForSeconds{secondsToWait};
  SetRideState(MOVEMENT_STATE::loop);  // whatever the state was before
}

void GameController::FillProgressBar() {
  // A path needs two counted waypoints for a bar; with fewer it stays as authored.
  if (!progressFill || totalWaypoints <= 1) return;
  progressFill->fillAmount = waypointsReached / (totalWaypoints - 1);
}

WaypointBehaviour* GameController::WaypointAt(int32_t index) const {
  if (movementPointsList.empty()) return nullptr;
  const auto count = static_cast<int32_t>(movementPointsList.size());
  Transform* t = movementPointsList[static_cast<size_t>(((index % count) + count) % count)].get();
  return t ? t->gameObject->GetComponent<WaypointBehaviour>() : nullptr;
}

Transform* GameController::Destination() const {
  if (destPoint < 0 || destPoint >= static_cast<int32_t>(movementPointsList.size())) return nullptr;
  return movementPointsList[static_cast<size_t>(destPoint)].get();
}

Transform* GameController::ViewCamera() const {
  // The character's own camera once it has found it; before its first frame, the main one.
  if (fps && fps->m_Camera) return &fps->m_Camera->transform();
  Camera* cam = Camera::main();
  return cam ? &cam->transform() : nullptr;
}

}  // namespace velmora
