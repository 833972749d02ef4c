#pragma once
#include "engine/core/Engine.h"
#include "engine/math/Vector2.h"

namespace velmora {

// Keeps a UI element of a screen-space canvas over a point of the world (an enemy's floating
// score text over its head): each frame the element is moved to where the main camera sees
// the anchor, and its graphic is hidden while the anchor is behind the camera. The element's
// centre is kept inside a part of the screen, so the text never sits on the HUD's top band.
class WorldAnchoredLabel : public Component {
 public:
  static constexpr const char* kTypeName = "WorldAnchoredLabel";

  Ref<Transform> anchor;  // the world point to follow; the object's parent when unset
  Vector2 viewportMin{0, 0};  // the centre stays inside this screen box (fractions of the
  Vector2 viewportMax{1, 1};  // screen, 0,0 bottom-left): the whole screen by default

  void LateUpdate() override;

  static void Describe(TypeBuilder<WorldAnchoredLabel>& t);
};

}  // namespace velmora
