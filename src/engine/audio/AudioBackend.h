#pragma once
#include <cstdint>

namespace velmora {

class AudioClip;

// What actually makes the sound: the SDL_mixer device, or the silent twin used headless.
// The AudioService decides what plays and for how long; a backend only starts, levels and
// stops voices. A voice is addressed by the handle Play returned; a handle whose sound has
// already ended is ignored.
class AudioBackend {
 public:
  using Handle = uint64_t;
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Starts the clip at volume 0..1, repeating until stopped when `loop`; 0 if it cannot play.
  virtual Handle Play(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void SetVolume(Handle voice, float volume) = 0;
  virtual void Stop(Handle voice) = 0;
};

}  // namespace velmora
