#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

class AudioSource;

// The scene's music, all through the audio source on this object: the scene's own music from
// the first frame, the boss music when a boss sequence begins, and a fade back to the scene's
// music once the boss is beaten. With the saved music setting off it starts nothing.
// Belongs to its scene; every scene has one, found by type.
class MusicController : public Component {
 public:
  static constexpr const char* kTypeName = "MusicController";
  static constexpr float FULL_VOLUME = 0.8f;  // the music's full volume, where a fade-in ends

  const AudioClip* gameplayMusic = nullptr;  // the scene's music (the menu music in the menu)
  const AudioClip* bossMusic = nullptr;      // the scene's boss music
  bool ignoreMusicOnStart = false;           // the scene starts silent until a caller starts music

  void Start() override;

  // Restarts the scene's music if the saved setting allows it, with a one-second fade-in or
  // at once at the source's current volume.
  void StartGameplayMusic(bool useFadeEffect);
  // Switches to the boss music at once, at the current volume, if music is enabled.
  void StartBossMusic();
  // A routine for the caller to run (it lives on the caller's component): fades the boss
  // music out over a second, and 1.5 s after it began fades the scene's music back in.
  Routine StopBossMusic();
  // Routines run on this component.
  // Plays newAudio from silence, rising by 1/FadeTime a second until it reaches FULL_VOLUME.
  Routine FadeIn(const AudioClip* newAudio, float FadeTime);
  // Lowers the current volume to 0 in FadeTime seconds, then stops the source.
  Routine FadeOut(float FadeTime);

  static void Describe(TypeBuilder<MusicController>& t);

 private:
  float FrameTime() const;

  Ref<AudioSource> audioSource;  // this object's; found on the first frame
  bool musicEnabled = true;      // the saved music setting as last read; on where no settings exist
};

}  // namespace velmora
