#pragma once
#include <cstdint>

#include "engine/fx/SmoothNoise.h"
#include "engine/math/Vector3.h"

namespace velmora {

// One running shake: noise of a given strength (magnitude) and speed (roughness) that fades
// in, then out. Held by CameraShaker; the handle returned to the caller can end it early.
class CameraShakeInstance {
 public:
  enum class STATE : int32_t { fadingIn, fadingOut, inactive };

  CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime, uint32_t seed);

  float magnitude;            // strength: degrees of turn, and units of move before influence
  float roughness;            // noise cycles per second: low sways, high rattles
  Vector3 positionInfluence;  // how much of the noise moves the camera, per axis
  Vector3 rotationInfluence;  // how much of the noise turns the camera, per axis

  // Advances by dt seconds and returns the noise for this moment, scaled by the magnitude
  // and the fade (zero once inactive).
  Vector3 Step(float dt);
  // Fades out from where the shake stands over `seconds` (0 ends it at the next step).
  void StartFadeOut(float seconds);

  STATE state() const { return state_; }
  float currentFade() const { return fade_; }  // 0 .. 1

 private:
  float fadeInTime_, fadeOutTime_;
  float fade_ = 0;
  STATE state_ = STATE::fadingIn;
  float tick_ = 0;
  SmoothNoise noise_;
  Vector3 offsets_;  // where each axis starts reading the noise, so the axes differ
};

}  // namespace velmora
