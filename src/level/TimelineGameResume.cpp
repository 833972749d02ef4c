/*
 * Carries out the hand-back in one pass when the object is enabled, using references set by
 * content; each is tested on its own, so a missing one skips only its step.
 */
#include "level/TimelineGameResume.h"

#include "engine/sequence/SequencePlayer.h"

namespace velmora {

void TimelineGameResume::Describe(TypeBuilder<TimelineGameResume>& t) {
  t.Field("timeline", &TimelineGameResume::timeline);
  t.Field("cameraToDisable", &TimelineGameResume::cameraToDisable);
  t.Field("gameController", &TimelineGameResume::gameController);
  t.Field("player", &TimelineGameResume::player);
  t.Field("boss", &TimelineGameResume::boss);
  t.Field("movementStateToResume", &TimelineGameResume::movementStateToResume);
}

void TimelineGameResume::OnEnable() {
  if (gameController) gameController->SetRideState(movementStateToResume);
  if (cameraToDisable) cameraToDisable->SetActive(false);
  if (player) player->SetActive(true);
  if (timeline) timeline->Stop();
  // Comes last, so the player has been reactivated before the boss is told to attack.
  if (boss) boss->SendMessage("StartAttack");
}

}  // namespace velmora
