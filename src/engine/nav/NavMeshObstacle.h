#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace velmora {

// Level geometry that agents walk around: walls, crates, pillars. Its box blocks the whole
// footprint on every floor it overlaps in height, however low it is, and the agent radius
// is kept clear around it. Like a surface, it is baked into the navmesh when that is
// built; an obstacle that moves later is not followed (agents avoid each other instead).
class NavMeshObstacle : public Component {
 public:
  static constexpr const char* kTypeName = "NavMeshObstacle";

  Vector3 size = Vector3::one();  // local units; the cube primitive's size by default
  Vector3 center;                 // local units, the box's middle

  static void Describe(TypeBuilder<NavMeshObstacle>& t);
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace velmora
