#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/fx/CameraShakeInstance.h"

namespace velmora {

// Shakes its own object (the camera, or a rig the camera hangs from) with smooth noise on
// its local position and rotation. The offset is only on the object between the end of a
// frame and the start of the next (the FxService puts it on and takes it off), so rendering
// sees the shake while game code always reads and writes the rest pose. Shakes run in
// scaled time: a paused game holds its shake still.
class CameraShaker : public Component {
 public:
  static constexpr const char* kTypeName = "CameraShaker";
  static void Describe(TypeBuilder<CameraShaker>& t);

  Vector3 positionInfluence{0.15f, 0.15f, 0.15f};  // units of move per unit of magnitude
  Vector3 rotationInfluence{1, 1, 1};              // degrees of turn per unit of magnitude
  float magnitudeScale = 1;                        // every shake's magnitude is scaled by it (a player's option)

  // The enabled shaker of an active object, most recently enabled first; null when none.
  static CameraShaker* Instance();

  // Starts a shake that fades in over fadeInTime seconds and straight out again over
  // fadeOutTime. The handle may be kept to end it early; the shaker holds it until it ends.
  std::shared_ptr<CameraShakeInstance> ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                 float fadeOutTime);
  size_t activeShakes() const { return shakes_.size(); }

  // The summed offset of the running shakes after the last step (zero when none run).
  Vector3 positionOffset;
  Vector3 rotationOffset;  // Euler degrees

  void OnEnable() override;
  void OnDisable() override;

  // Used by the FxService at the end of a frame and at the start of the next.
  void Step(float dt);
  void ApplyOffset();
  void RemoveOffset();

 private:
  std::vector<std::shared_ptr<CameraShakeInstance>> shakes_;
  bool applied_ = false;
  Vector3 restPosition_;
  Quaternion restRotation_;
};

}  // namespace velmora
