#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace velmora {

// Plays through SDL_mixer on the default audio device: one mixer channel per voice, clips
// converted to the device's format once and kept.
class MixerAudioBackend : public AudioBackend {
 public:
  // Opens the audio device; null with the reason when none can be opened.
  static std::unique_ptr<MixerAudioBackend> Open(std::string* error);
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

  std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
  std::unordered_map<Handle, int> channels_;
  std::vector<Handle> channelOwner_;  // per mixer channel: the voice started on it last
  Handle next_ = 1;
};

}  // namespace velmora
