/*
 * Registers an obstacle with the NavMeshService while it is enabled, if the engine has that
 * service. Either change marks the mesh stale, so it is rebuilt when next needed.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshService.h"

namespace velmora {

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& t) {
  t.Field("size", &NavMeshObstacle::size).Field("center", &NavMeshObstacle::center);
}

void NavMeshObstacle::OnEnable() {
  if (auto* nav = gameObject->engine().GetService<NavMeshService>()) nav->AddObstacle(*this);
}

void NavMeshObstacle::OnDisable() {
  if (auto* nav = gameObject->engine().GetService<NavMeshService>()) nav->RemoveObstacle(*this);
}

}  // namespace velmora
