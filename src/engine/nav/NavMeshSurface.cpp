/*
 * Registers a surface with the engine's NavMeshService when it is enabled and takes it out when
 * disabled; in an engine without that service both calls do nothing.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshService.h"

namespace velmora {

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& t) {
  t.Field("size", &NavMeshSurface::size).Field("center", &NavMeshSurface::center);
}

void NavMeshSurface::OnEnable() {
  if (auto* nav = gameObject->engine().GetService<NavMeshService>()) nav->AddSurface(*this);
}

void NavMeshSurface::OnDisable() {
  if (auto* nav = gameObject->engine().GetService<NavMeshService>()) nav->RemoveSurface(*this);
}

}  // namespace velmora
