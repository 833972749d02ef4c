/*
 * Lets a game object play clips by forwarding to the engine's AudioService, while keeping its own
 * record of what Play started. isPlaying reads only that record and the unscaled clock, so it
 * works the same with no service installed. Enabling may start the clip, and disabling stops
 * everything.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioService.h"
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute);
  t.Operation("Play", &AudioSource::Play).Operation("Stop", &AudioSource::Stop);
}

AudioService* AudioSource::Service() const { return gameObject->engine().GetService<AudioService>(); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  // Clip and loop are captured here, so changing either field mid-play does not alter what
  // isPlaying reports.
  playing_ = clip;
  playingLoops_ = loop;
  startedAt_ = gameObject->engine().time.unscaledTime;
  if (AudioService* s = Service()) s->StartVoice(*this, *clip, 1.0f, true, loop);
}

// Clears the record even without a service, so isPlaying turns false at once.
void AudioSource::Stop() {
  playing_ = nullptr;
  if (AudioService* s = Service()) s->StopVoices(*this);
}

// Leaves the Play record untouched, which is why one-shots do not affect isPlaying.
void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  if (AudioService* s = Service()) s->StartVoice(*this, *oneShot, volumeScale, false, false);
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (playingLoops_) return true;
  return gameObject->engine().time.unscaledTime - startedAt_ < static_cast<double>(playing_->length);
}

}  // namespace velmora
