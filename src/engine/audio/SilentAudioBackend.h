#pragma once
#include "engine/audio/AudioBackend.h"

namespace velmora {

// The headless twin: every voice "plays" without a sound card. What played, and when, is in
// the AudioService's journal.
class SilentAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  Handle Play(const AudioClip& clip, float volume, bool loop) override;
  void SetVolume(Handle voice, float volume) override;
  void Stop(Handle voice) override;

 private:
  Handle next_ = 1;
};

}  // namespace velmora
