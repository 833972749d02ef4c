#pragma once
#include <array>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

class AudioSource;

// Plays an enemy's (or a boss's) sound clips by name through the audio source on its object.
// The sound-effects setting is read on the first frame; until then, and while it is off,
// nothing plays.
class EnemySoundEffectController : public Component {
 public:
  static constexpr const char* kTypeName = "EnemySoundEffectController";
  enum class SOUND_CLIP : int32_t { pose = 0, attack = 1, damage = 2, death = 3, shoot = 4, bullet_jumping = 5 };

  const AudioClip* poseClip = nullptr;         // the waking cry, after a short random delay
  const AudioClip* attackClip = nullptr;
  const AudioClip* damageClip = nullptr;
  const AudioClip* deathClip = nullptr;
  const AudioClip* shootClip = nullptr;
  const AudioClip* bulletJumpingClip = nullptr;  // a bullet glancing off armour
  bool audioEnabled = false;                   // sound effects on; read on the first frame
  Ref<AudioSource> audioSource;                // on this object; found on the first frame

  void Start() override;

  // Plays one sound as a one-shot over whatever is sounding; the pose cry is delayed.
  void PlaySound(SOUND_CLIP soundClip);

  static void Describe(TypeBuilder<EnemySoundEffectController>& t);

 private:
  Routine PoseSound();
  void PlayOnce(const AudioClip* clip);
  // The waking cry and a robot's shot raise their captions (the player's option decides).
  void Caption(SOUND_CLIP soundClip);
};

}  // namespace velmora

template <>
struct velmora::EnumNames<velmora::EnemySoundEffectController::SOUND_CLIP> {
  static constexpr std::array<const char*, 6> names{"pose", "attack", "damage", "death", "shoot", "bullet_jumping"};
};
