#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Limiter.h"

struct Mix_Chunk;

namespace velmora {

// Plays through SDL_mixer on the default audio device: one mixer channel per voice, clips
// converted to the device's format once and kept. Channels are mixed with headroom, music
// and effects each at their bus level, and the mixed output goes through a Limiter, so a
// fight's pile of gunshots and growls never clips.
class MixerAudioBackend : public AudioBackend {
 public:
  // Opens the audio device; null with the reason when none can be opened.
  static std::unique_ptr<MixerAudioBackend> Open(std::string* error);

  static constexpr float HEADROOM = 0.6f;      // every channel's gain before the limiter's make-up
  static constexpr float MUSIC_LEVEL = 0.7f;   // clips under "Music/", against the effects at 1
  // The gain of a voice of this clip on its channel: the source's volume, the bus and headroom.
  static float ChannelGain(std::string_view clipName, float volume);
  ~MixerAudioBackend() override;

  const char* name() const override { return "SDL_mixer"; }
  Handle Play(const AudioClip& clip, float volume, bool loop) override;
  void SetVolume(Handle voice, float volume) override;
  void Stop(Handle voice) override;

 private:
  MixerAudioBackend() = default;
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  // The mixer channel that still plays this voice, or -1 when its sound is over.
  int ChannelOf(Handle voice) const;

  std::unique_ptr<Limiter> limiter_;  // runs in SDL's audio callback, after the mix
  std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
  std::unordered_map<Handle, int> channels_;
  std::unordered_map<Handle, std::string> voiceClip_;  // the clip each voice plays, for its bus
  std::vector<Handle> channelOwner_;  // per mixer channel: the voice started on it last
  Handle next_ = 1;
};

}  // namespace velmora
