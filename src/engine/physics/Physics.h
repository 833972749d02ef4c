#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace velmora {

class Collider;

// Scene queries of the current engine's physics service. Triggers are hit; objects on a layer
// outside `layerMask` are not; a collider that holds the ray's origin is not hit (a shot from
// inside the player's own body passes out of it). Without an installed PhysicsService every
// query finds nothing.
//
// Queries see the colliders as they were at the last physics step or at the first query of
// the frame, whichever came later; after moving colliders and querying again in the same
// frame, call SyncTransforms first.
class Physics {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr int DefaultRaycastLayers = ~(1 << Layers::IgnoreRaycast);

  // The nearest hit within maxDistance (world units) along the ray; false if none.
  static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                      int layerMask = DefaultRaycastLayers);
  // Every hit within maxDistance, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance,
                                            int layerMask = DefaultRaycastLayers);
  // Every enabled collider (triggers included) that overlaps the sphere.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers);
  // Brings the physics world in line with the transforms now.
  static void SyncTransforms();
};

}  // namespace velmora
