#include "frontend/MusicController.h"

#include "engine/audio/AudioSource.h"
#include "save/SavedDataManager.h"

namespace velmora {

namespace {
// The saved music setting. A scene run without the menu's settings keeps what it had
// (music on, as a first run's settings would say).
void ReadMusicSetting(bool& musicEnabled) {
  if (SavedDataManager* settings = SavedDataManager::dataManagerInstance) musicEnabled = settings->musicOn;
}
}  // namespace

void MusicController::Describe(TypeBuilder<MusicController>& t) {
  t.Field("gameplayMusic", &MusicController::gameplayMusic);
  t.Field("bossMusic", &MusicController::bossMusic);
  t.Field("ignoreMusicOnStart", &MusicController::ignoreMusicOnStart);
  t.Operation("StartGameplayMusic", &MusicController::StartGameplayMusic);
  t.Operation("StartBossMusic", &MusicController::StartBossMusic);
}

void MusicController::Start() {
  audioSource = GetComponent<AudioSource>();
  ReadMusicSetting(musicEnabled);
  if (!ignoreMusicOnStart) StartGameplayMusic(false);
}

void MusicController::StartGameplayMusic(bool useFadeEffect) {
  if (AudioSource* source = audioSource.get()) source->Stop();
  ReadMusicSetting(musicEnabled);
  if (!musicEnabled) return;
  if (useFadeEffect) {
    StartRoutine(FadeIn(gameplayMusic, 1));
  } else if (AudioSource* source = audioSource.get()) {
    source->clip = gameplayMusic;
    source->Play();
  }
}

void MusicController::StartBossMusic() {
  if (!musicEnabled) return;
  if (AudioSource* source = audioSource.get()) {
    source->clip = bossMusic;
    source->Play();
  }
}

Routine MusicController::StopBossMusic() {
  // This routine runs on the caller, which may outlive this controller.
  Ref<MusicController> self(this);
  StartRoutine(FadeOut(1));
  co_await WaitForSeconds{1.5f};
  if (self) StartGameplayMusic(true);
}

Routine MusicController::FadeIn(const AudioClip* newAudio, float FadeTime) {
  AudioSource* source = audioSource.get();
  if (!source) co_return;
  source->clip = newAudio;
  source->Play();
  source->volume = 0;
  // Not clamped: the last step may end a little above full volume.
  while ((source = audioSource.get()) && source->volume < FULL_VOLUME) {
    source->volume += FrameTime() / FadeTime;
    co_await NextFrame{};
  }
}

Routine MusicController::FadeOut(float FadeTime) {
  AudioSource* source = audioSource.get();
  if (!source) co_return;
  float startVolume = source->volume;
  while ((source = audioSource.get()) && source->volume > 0) {
    source->volume -= startVolume * FrameTime() / FadeTime;
    co_await NextFrame{};
  }
  if (source) source->Stop();
}

float MusicController::FrameTime() const { return gameObject->engine().time.deltaTime; }

}  // namespace velmora
