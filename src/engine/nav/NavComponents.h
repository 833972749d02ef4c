#pragma once

namespace velmora {

// Registers NavMeshSurface, NavMeshObstacle and NavMeshAgent with the component registry.
void RegisterNavComponents();

}  // namespace velmora
