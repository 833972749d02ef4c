#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// Keeps a UI element of a screen-space canvas over a point of the world (an enemy's floating
// score text over its head): each frame the element is moved to where the main camera sees
// the anchor, and its graphic is hidden while the anchor is behind the camera.
class WorldAnchoredLabel : public Component {
 public:
  static constexpr const char* kTypeName = "WorldAnchoredLabel";

  Ref<Transform> anchor;  // the world point to follow; the object's parent when unset

  void LateUpdate() override;

  static void Describe(TypeBuilder<WorldAnchoredLabel>& t);
};

}  // namespace velmora
