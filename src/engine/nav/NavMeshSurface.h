#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace velmora {

// Walkable level geometry: a box in the object's local space whose flat faces (up to the
// navmesh's slope limit) agents walk on. Floors, ramps and stairs carry one each; a
// rotated box makes a ramp. The navmesh is built from where surfaces stand when a scene
// loads, or when a surface is enabled or disabled later; moving one does not rebuild it.
class NavMeshSurface : public Component {
 public:
  static constexpr const char* kTypeName = "NavMeshSurface";

  Vector3 size{10, 0, 10};  // local units; flat by default, as big as the plane primitive
  Vector3 center;           // local units, the box's middle

  static void Describe(TypeBuilder<NavMeshSurface>& t);
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace velmora
