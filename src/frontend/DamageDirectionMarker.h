#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"

namespace velmora {

class Image;
class RectTransform;

// On the level HUD, with the player's "DamageDirectionMarker" option on: a red arrow at the edge
// of the view pointing to where the last strike or projectile that hurt the player came from
// (up is ahead, down behind), fading out over a second and a half. Off, nothing shows.
class DamageDirectionMarker : public Component {
 public:
  static constexpr const char* kTypeName = "DamageDirectionMarker";
  static constexpr float kShowSeconds = 1.5f;

  Ref<RectTransform> pivot;  // at the screen's centre; turned so its child points the way
  Ref<Image> arrow;          // the child, out at the edge, pointing up when unturned

  bool enabledByPlayer = false;  // the saved option, read on the first frame

  void Start() override;
  void Update() override;

  // A hit on the player from `from` (what the strikes and projectiles call).
  static void Report(Engine& e, Vector3 from);
  // Degrees to turn the pivot for a view at `eye` looking along `forward`: 0 ahead, positive
  // (counter-clockwise on screen) to the left.
  static float TurnFor(Vector3 eye, Vector3 forward, Vector3 from);

  static void Describe(TypeBuilder<DamageDirectionMarker>& t);

 private:
  float shownAt_ = -1000;
};

}  // namespace velmora
