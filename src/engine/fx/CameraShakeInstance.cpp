/*
 * Produces a noise-driven shake offset whose strength rises, then falls to nothing. Each Step
 * updates the fade, moves along the noise and returns one sample per axis, scaled by magnitude and
 * fade. Once inactive it returns zero.
 */
#include "engine/fx/CameraShakeInstance.h"

#include <algorithm>

namespace velmora {

CameraShakeInstance::CameraShakeInstance(float magnitude_, float roughness_, float fadeInTime, float fadeOutTime,
                                         uint32_t seed)
    : magnitude(magnitude_),
      roughness(roughness_),
      fadeInTime_(std::max(fadeInTime, 0.0f)),
      fadeOutTime_(std::max(fadeOutTime, 0.0f)),
      noise_(seed) {
  // Separate offsets keep the axes from moving alike. Seed 100 gives 3.31, 28.63 and 58.17.
  offsets_ = {static_cast<float>(seed % 97) + 0.31f, static_cast<float>(seed % 89) + 17.63f,
              static_cast<float>(seed % 83) + 41.17f};
  // Starting at full strength also keeps Step from dividing by a zero fade-in time.
  if (fadeInTime_ <= 0) {
    fade_ = 1;
    state_ = STATE::fadingOut;
  }
}

void CameraShakeInstance::StartFadeOut(float seconds) {
  if (state_ == STATE::inactive) return;
  // The time is for a full fade: from 0.5, a value of 2 takes one second.
  fadeOutTime_ = std::max(seconds, 0.0f);
  state_ = STATE::fadingOut;
}

Vector3 CameraShakeInstance::Step(float dt) {
  if (state_ == STATE::fadingIn) {
    fade_ += dt / fadeInTime_;
    if (fade_ >= 1) {
      fade_ = 1;
      state_ = STATE::fadingOut;
    }
  } else if (state_ == STATE::fadingOut && dt > 0) {
    fade_ = fadeOutTime_ > 0 ? fade_ - dt / fadeOutTime_ : 0;
    if (fade_ <= 0) {
      fade_ = 0;
      state_ = STATE::inactive;
    }
  }
  if (state_ == STATE::inactive) return {};
  tick_ += dt * roughness;
  Vector3 n{noise_.Sample(tick_ + offsets_.x), noise_.Sample(tick_ + offsets_.y), noise_.Sample(tick_ + offsets_.z)};
  return n * (magnitude * fade_);
}

}  // namespace velmora
