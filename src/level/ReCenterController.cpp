#include "level/ReCenterController.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "level/GameController.h"
#include "player/FirstPersonController.h"
#include "save/SavedDataManager.h"

namespace velmora {

void ReCenterController::Describe(TypeBuilder<ReCenterController>& t) {
  t.Field("gameController", &ReCenterController::gameController);
  t.Field("boss", &ReCenterController::boss);
  t.Field("bossBipTarget", &ReCenterController::bossBipTarget);
  t.Field("buttonReCenter", &ReCenterController::buttonReCenter);
  t.Field("targetButton", &ReCenterController::targetButton);
  t.Field("minViewValue", &ReCenterController::minViewValue);
  t.Field("rotationDuration", &ReCenterController::rotationDuration);
  t.Operation("RotateTowardsBoss", &ReCenterController::RotateTowardsBoss);
}

void ReCenterController::OnEnable() {
  if (targetButton) targetButton->SetActive(false);
}

void ReCenterController::Update() {
  GameObject* player = Player();
  if (!player || !boss || !buttonReCenter) return;
  // This canvas sorts above the HUD, whose pause and end panels cannot cover the button: it
  // steps aside while the game is paused or the ride has ended (a win, or a loss waiting).
  const bool paused = gameObject->engine().time.timeScale == 0;
  const bool ended = gameController && gameController->movementState == GameController::MOVEMENT_STATE::ended;
  Vector3 f = player->transform.forward();
  Vector3 v = (boss->position() - player->transform.position()).normalized();
  buttonReCenter->SetActive(!paused && !ended && Vector3::Dot(f, v) < ViewThreshold());
}

float ReCenterController::ViewThreshold() const {
  // Held upright, a phone shows about 18 degrees to each side: an opponent well inside the
  // cone was off the screen with no button to find it.
  Transform* view = ViewCamera();
  Camera* cam = view ? view->gameObject->GetComponent<Camera>() : nullptr;
  if (!cam) return minViewValue;
  float halfWidth = std::atan(std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) * cam->aspect());
  return std::max(minViewValue, std::cos(0.9f * halfWidth));
}

void ReCenterController::OnDisable() {
  if (turnsRunning_ > 0) {
    turnsRunning_ = 0;
    SettleLook();
  }
  // On medium and hard the ride hid the button for good.
  SavedDataManager* settings = gameController ? gameController->savedDataManager.get() : nullptr;
  if (targetButton && settings && settings->difficulty == SavedDataManager::DIFFICULTY::easy)
    targetButton->SetActive(true);
}

void ReCenterController::RotateTowardsBoss() { StartRoutine(Rotate()); }

Routine ReCenterController::Rotate() {
  Ref<GameObject> player = Player();
  if (!player || !boss || !bossBipTarget) co_return;
  // A turn about the vertical only for the body, a pitch only for the view: dropping the other
  // components leaves a shorter quaternion, normalised again before a transform takes it.
  auto bodyTarget = [&] {
    Quaternion q = Quaternion::LookRotation((boss->position() - player->transform.position()).normalized()).normalized();
    q.x = 0;
    q.z = 0;
    return q.normalized();
  };
  // The pitch is taken from the direction as the turned body sees it. Taken from the world
  // look rotation, the pitch part vanishes for an opponent straight behind (a half turn has no
  // x or w left to keep) and the view would come out level.
  auto viewTarget = [&](Quaternion body) {
    Vector3 dir = Quaternion::Inverse(body) * (bossBipTarget->position() - player->transform.position()).normalized();
    Quaternion q = Quaternion::LookRotation(dir).normalized();
    q.y = 0;
    q.z = 0;
    return q.normalized();
  };
  Quaternion body = bodyTarget();
  Quaternion view = viewTarget(body);
  ++turnsRunning_;
  float t = 0;
  while (t < rotationDuration) {
    t += gameObject->engine().time.deltaTime;
    // Both are found again each step: the opponent moves during the turn.
    body = bodyTarget();
    view = viewTarget(body);
    float fraction = t / rotationDuration;
    player->transform.SetRotation(Quaternion::Slerp(player->transform.rotation(), body, fraction));
    if (Transform* cam = ViewCamera()) cam->localRotation = Quaternion::Slerp(cam->localRotation, view, fraction);
    co_await NextFrame{};
    if (!player || !boss || !bossBipTarget) {
      --turnsRunning_;
      co_return;
    }
  }
  --turnsRunning_;
  player->transform.SetRotation(body);
  if (Transform* cam = ViewCamera()) cam->localRotation = view;
  SettleLook();
}

void ReCenterController::SettleLook() {
  GameObject* player = Player();
  if (auto* look = player ? player->GetComponent<FirstPersonController>() : nullptr) look->ReInitMouseLook();
}

GameObject* ReCenterController::Player() const { return gameController ? gameController->player.get() : nullptr; }

Transform* ReCenterController::ViewCamera() const {
  GameObject* player = Player();
  auto* look = player ? player->GetComponent<FirstPersonController>() : nullptr;
  if (look && look->m_Camera) return &look->m_Camera->transform();
  Camera* cam = Camera::main();
  return cam ? &cam->transform() : nullptr;
}

}  // namespace velmora
