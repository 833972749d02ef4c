#include "enemies/EnemySoundEffectController.h"

#include "engine/audio/AudioSource.h"
#include "frontend/DangerCaptions.h"
#include "save/SavedDataManager.h"

namespace velmora {

namespace {
constexpr float kPoseDelayMin = 0.5f;  // seconds
constexpr float kPoseDelayMax = 1.2f;  // seconds
}  // namespace

void EnemySoundEffectController::Describe(TypeBuilder<EnemySoundEffectController>& t) {
  t.Field("poseClip", &EnemySoundEffectController::poseClip);
  t.Field("attackClip", &EnemySoundEffectController::attackClip);
  t.Field("damageClip", &EnemySoundEffectController::damageClip);
  t.Field("deathClip", &EnemySoundEffectController::deathClip);
  t.Field("shootClip", &EnemySoundEffectController::shootClip);
  t.Field("bulletJumpingClip", &EnemySoundEffectController::bulletJumpingClip);
  t.Operation("PlaySound", &EnemySoundEffectController::PlaySound);
}

void EnemySoundEffectController::Start() {
  // Without the menu's settings manager (a level started on its own) the enemy stays silent.
  if (SavedDataManager* settings = SavedDataManager::dataManagerInstance) audioEnabled = settings->sfxOn;
  audioSource = GetComponent<AudioSource>();
}

void EnemySoundEffectController::PlaySound(SOUND_CLIP soundClip) {
  if (!audioEnabled) {
    // The caption still tells a player who hears nothing; at once, as there is no cry to wait for.
    Caption(soundClip);
    return;
  }
  switch (soundClip) {
    case SOUND_CLIP::pose: StartRoutine(PoseSound()); break;
    case SOUND_CLIP::attack: PlayOnce(attackClip); break;
    case SOUND_CLIP::damage: PlayOnce(damageClip); break;
    case SOUND_CLIP::death: PlayOnce(deathClip); break;
    case SOUND_CLIP::shoot:
      PlayOnce(shootClip);
      Caption(soundClip);
      break;
    case SOUND_CLIP::bullet_jumping: PlayOnce(bulletJumpingClip); break;
  }
}

Routine EnemySoundEffectController::PoseSound() {
  // A group woken together does not cry out in one voice.
  co_await WaitForSeconds{gameObject->engine().random.Range(kPoseDelayMin, kPoseDelayMax)};
  PlayOnce(poseClip);
  Caption(SOUND_CLIP::pose);
}

void EnemySoundEffectController::Caption(SOUND_CLIP soundClip) {
  using WARNING = DangerCaptions::WARNING;
  if (soundClip == SOUND_CLIP::pose)
    DangerCaptions::Raise(gameObject->engine(), WARNING::enemy_awake, transform().position());
  else if (soundClip == SOUND_CLIP::shoot)
    DangerCaptions::Raise(gameObject->engine(), WARNING::robot_firing, transform().position());
}

void EnemySoundEffectController::PlayOnce(const AudioClip* clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

}  // namespace velmora
