#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/BoundedList.h"
#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace velmora {

class AudioClip;
class AudioSource;

// Plays the AudioSources of one engine through a backend (SDL_mixer windowed, silent
// headless) and keeps a journal of what was started and stopped, for tests and the bot.
//
// Sound runs on real time, not game time: a clip plays for its length of unscaled seconds,
// and pausing the game (time scale 0) does not pause or silence it. The pause menu keeps
// the music going, as players expect; whoever wants silence stops the source.
class AudioService : public EngineService {
 public:
  // One line of the journal.
  struct JournalEntry {
    enum class KIND : int32_t { play, oneshot, stop };
    KIND kind;
    double time;          // game (scaled) seconds when it happened
    double unscaledTime;  // real seconds
    std::string clip;     // resource path, "SFX/shot"
    std::string source;   // name of the source's object
    float volume;         // the source's volume times the one-shot's scale, as asked
    bool muted;           // the source or the listener was muted
  };

  // Installs the service once, with SDL_mixer when windowed (falling back to silence with
  // one warning when no device opens) and the silent backend when headless.
  static AudioService* Install(Engine& engine);
  AudioService(Engine& engine, std::unique_ptr<AudioBackend> backend);
  ~AudioService() override;

  const char* backendName() const { return backend_->name(); }

  // The listener: scales every source (the options' music and sound toggles can act here).
  float listenerVolume = 1;  // 0..1
  bool listenerMute = false;

  // The latest JOURNAL_CAPACITY lines (a long session must not grow it; a test that reads
  // more may raise it with journal.SetCapacity).
  static constexpr size_t JOURNAL_CAPACITY = 1024;
  BoundedList<JournalEntry> journal{JOURNAL_CAPACITY};
  // Journal lines of a kind, of one clip when `clip` is given.
  size_t Count(JournalEntry::KIND kind, std::string_view clip = {}) const;

  // Voices still sounding (Play's and one-shots), for tests and stats.
  size_t activeVoices() const { return voices_.size(); }

  // --- used by AudioSource ---
  // Starts a voice of `source`; `main` is Play's voice (loops when asked), else a one-shot.
  uint64_t StartVoice(AudioSource& source, const AudioClip& clip, float volumeScale, bool main, bool loop);
  // Ends every voice of the source (its Play and its one-shots). Journals a stop when
  // something was still sounding; returns how many voices were cut.
  size_t StopVoices(AudioSource& source);
  // The level a voice of the source is heard at, listener included.
  float HeardVolume(const AudioSource& source, float volumeScale) const;

  // Each frame: drops voices whose clip has run out and follows volume changes (fades).
  void EndOfFrame() override;

 private:
  struct Voice {
    uint64_t id;
    Ref<AudioSource> source;
    const AudioClip* clip;
    float volumeScale;
    bool main;
    bool loop;
    double startedAt;  // unscaled seconds
    AudioBackend::Handle handle;
  };
  bool Finished(const Voice& v, double now) const;
  void Journal(JournalEntry::KIND kind, const AudioClip* clip, const AudioSource& source, float volume);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  uint64_t nextVoice_ = 1;
  std::unordered_set<const AudioClip*> warnedClips_;  // clips the device could not play, said once
};

}  // namespace velmora
