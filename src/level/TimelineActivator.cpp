#include "level/TimelineActivator.h"

#include "engine/physics/Collider.h"
#include "engine/sequence/SequencePlayer.h"
#include "frontend/MusicController.h"
#include "level/GameController.h"
#include "save/SavedDataManager.h"

namespace velmora {

void TimelineActivator::Describe(TypeBuilder<TimelineActivator>& t) {
  t.Field("timeline", &TimelineActivator::timeline);
  t.Field("gameController", &TimelineActivator::gameController);
  t.Field("player", &TimelineActivator::player);
}

void TimelineActivator::OnTriggerEnter(Collider& other) {
  if (player ? other.gameObject != player.get() : !other.gameObject->CompareTag("Player")) return;
  // Bodies that enter in the same physics step are all reported, after the first has already
  // switched the volume off: only the first one counts.
  Collider* volume = GetComponent<Collider>();
  if (volume && !volume->enabled()) return;
  // Entered in the frame of a loss: the ride is ended, so the player stays in the volume, and
  // the sequence starts after the revive instead of behind the lose panel.
  if (gameController && gameController->lossWaiting()) {
    heldForRevive_ = true;
    return;
  }
  HandOver();
}

void TimelineActivator::Update() {
  if (heldForRevive_ && !(gameController && gameController->lossWaiting())) {
    heldForRevive_ = false;
    HandOver();
  }
}

void TimelineActivator::HandOver() {
  if (gameController) gameController->SetRideState(GameController::MOVEMENT_STATE::shoot);
  if (player) player->SetActive(false);
  if (timeline) {
    // The sequence's sounds are sound effects like any other: off with the saved setting.
    SavedDataManager* settings = SavedDataManager::dataManagerInstance;
    timeline->playSounds = settings && settings->sfxOn;
    timeline->Play();
  }
  if (auto* music = gameObject->engine().FindObjectOfType<MusicController>()) music->StartBossMusic();
  if (Collider* volume = GetComponent<Collider>()) volume->SetEnabled(false);
}

}  // namespace velmora
