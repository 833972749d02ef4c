/*
 * Calls TypeOf once for each navigation component, which is how they get into the registry.
 */
#include "engine/nav/NavComponents.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace velmora {

void RegisterNavComponents() {
  TypeOf<NavMeshSurface>();
  TypeOf<NavMeshObstacle>();
  TypeOf<NavMeshAgent>();
}

}  // namespace velmora
