/*
 * Starts, levels and ends voices for audio sources and journals what happened. StartVoice appends
 * to the voice list, StopVoices removes one source's entries, and EndOfFrame drops finished ones
 * and passes current volumes to the backend. Whether a voice has finished is worked out from the
 * engine's unscaled clock and the clip's length, never asked of the backend, so the silent backend
 * gives the same bookkeeping as a real device.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"

namespace velmora {

AudioService* AudioService::Install(Engine& engine) {
  if (AudioService* existing = engine.GetService<AudioService>()) return existing;
  std::unique_ptr<AudioBackend> backend;
  if (!engine.options.headless) {
    std::string why;
    backend = MixerAudioBackend::Open(&why);
    if (!backend) engine.log.Warning("No audio device could be opened (" + why + "); the game plays without sound.");
  }
  // Reached with no backend both when headless and when the device failed to open, so the service
  // always gets one.
  if (!backend) backend = std::make_unique<SilentAudioBackend>();
  return engine.AddService<AudioService>(std::move(backend));
}

AudioService::AudioService(Engine& e, std::unique_ptr<AudioBackend> backend)
    : EngineService(e), backend_(std::move(backend)) {}

// The body runs before members are destroyed, so the backend still exists to take these stops.
AudioService::~AudioService() {
  for (const Voice& v : voices_) backend_->Stop(v.handle);
}

// Counts only lines the bounded journal still holds; an empty `clip` matches every line of the
// kind.
size_t AudioService::Count(JournalEntry::KIND kind, std::string_view clip) const {
  return static_cast<size_t>(std::count_if(journal.begin(), journal.end(), [&](const JournalEntry& e) {
    return e.kind == kind && (clip.empty() || e.clip == clip);
  }));
}

// Listener 0.5, source 0.8 and scale 0.5 give 0.2. The public volumes are clamped here on each
// call, so game code may set them out of range.
float AudioService::HeardVolume(const AudioSource& source, float volumeScale) const {
  if (listenerMute || source.mute) return 0;
  return std::clamp(listenerVolume, 0.0f, 1.0f) * std::clamp(source.volume, 0.0f, 1.0f) *
         std::max(volumeScale, 0.0f);
}

// Copies the names, so a line stays readable after its source is gone.
void AudioService::Journal(JournalEntry::KIND kind, const AudioClip* clip, const AudioSource& source, float volume) {
  journal.push_back({kind, engine.time.time, engine.time.unscaledTime, clip ? clip->name : std::string(),
                     source.gameObject ? source.gameObject->name : std::string(), volume,
                     listenerMute || source.mute});
}

uint64_t AudioService::StartVoice(AudioSource& source, const AudioClip& clip, float volumeScale, bool main, bool loop) {
  if (main) {
    // Play restarts: the source's previous Play voice ends, its one-shots go on.
    for (auto it = voices_.begin(); it != voices_.end();)
      if (it->main && it->source.get() == &source) {
        // A voice replaced by a restart gets no stop line in the journal, only the new play line.
        backend_->Stop(it->handle);
        it = voices_.erase(it);
      } else {
        ++it;
      }
  }
  Journal(main ? JournalEntry::KIND::play : JournalEntry::KIND::oneshot, &clip, source,
          std::clamp(source.volume, 0.0f, 1.0f) * volumeScale);
  AudioBackend::Handle handle = backend_->Play(clip, HeardVolume(source, volumeScale), main && loop);
  // A refused clip still gets a voice with handle 0, which counts as active until its length has
  // passed. The set limits the warning to one per clip.
  if (handle == 0 && warnedClips_.insert(&clip).second)
    engine.log.Warning("The sound device could not play " + clip.file.string() + ".");
  uint64_t id = nextVoice_++;
  voices_.push_back({id, Ref<AudioSource>(&source), &clip, volumeScale, main, main && loop, engine.time.unscaledTime,
                     handle});
  return id;
}

size_t AudioService::StopVoices(AudioSource& source) {
  const double now = engine.time.unscaledTime;
  size_t cut = 0;
  const AudioClip* named = nullptr;
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->source.get() != &source) {
      ++it;
      continue;
    }
    // A voice can run out before EndOfFrame has dropped it. It is removed here too, but is neither
    // counted nor journaled as cut.
    if (!Finished(*it, now)) {
      ++cut;
      // Without a main voice the first one-shot found gives the name; a main voice found later
      // overrides it.
      if (!named || it->main) named = it->clip;  // the stop names Play's clip when there is one
    }
    backend_->Stop(it->handle);
    it = voices_.erase(it);
  }
  if (cut > 0) Journal(JournalEntry::KIND::stop, named, source, std::clamp(source.volume, 0.0f, 1.0f));
  return cut;
}

// A looping voice never finishes by time, and a zero-length clip is finished at once.
bool AudioService::Finished(const Voice& v, double now) const {
  return !v.loop && now - v.startedAt >= static_cast<double>(v.clip->length);
}

void AudioService::EndOfFrame() {
  const double now = engine.time.unscaledTime;
  for (auto it = voices_.begin(); it != voices_.end();) {
    AudioSource* source = it->source.get();
    // A voice whose source no longer exists is ended as well, even if it loops.
    if (!source || Finished(*it, now)) {
      backend_->Stop(it->handle);
      it = voices_.erase(it);
      continue;
    }
    backend_->SetVolume(it->handle, HeardVolume(*source, it->volumeScale));
    ++it;
  }
}

}  // namespace velmora
