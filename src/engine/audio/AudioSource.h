#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeOf.h"

namespace velmora {

class AudioService;

// A point that plays sound: one clip at a time through Play, any number of overlapping
// one-shots through PlayOneShot. Plays in real time (see AudioService); with no
// AudioService installed it keeps its state but makes no sound and journals nothing.
class AudioSource : public Component {
 public:
  static constexpr const char* kTypeName = "AudioSource";

  const AudioClip* clip = nullptr;  // what Play plays; content names it: "clip": "SFX/shot"
  float volume = 1;                 // 0..1, applied at once to what is playing (fades); clamped when heard
  bool loop = false;                // Play repeats the clip until Stop; read when Play starts
  bool playOnAwake = true;          // Play as soon as the source is enabled (created active or activated)
  bool mute = false;                // keeps playing, silently

  void OnEnable() override;
  void OnDisable() override;  // a disabled source falls silent

  // Starts `clip` from its beginning, cutting what Play started before (one-shots go on).
  // Nothing without a clip, or on a disabled source.
  void Play();
  // Ends Play's clip and every one-shot of this source.
  void Stop();
  // Plays a clip once over whatever is playing, at volume × volumeScale.
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);

  // True from Play until Stop, or until the clip's length has passed when not looping.
  // One-shots do not count.
  bool isPlaying() const;

  static void Describe(TypeBuilder<AudioSource>& t);

 private:
  AudioService* Service() const;
  const AudioClip* playing_ = nullptr;  // what Play started; `clip` may change meanwhile
  bool playingLoops_ = false;
  double startedAt_ = 0;  // unscaled seconds
};

}  // namespace velmora
