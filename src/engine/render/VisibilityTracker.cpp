#include "engine/render/VisibilityTracker.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace velmora {

int VisibilityTracker::Update(Engine& e) {
  std::vector<Frustum> frusta;
  for (Camera* c : RenderRegistry<Camera>::Active(e)) frusta.push_back(c->CalculateFrustum());
  int changes = 0;
  // A copy: the callbacks may create renderers, which count as visible until next frame.
  for (MeshRenderer* r : RenderRegistry<MeshRenderer>::All(e)) {
    GameObject* go = r->gameObject;
    if (go->destroyed()) continue;
    bool seen = false;
    if (r->isActiveAndEnabled() && r->mesh != PrimitiveMesh::SHAPE::none) {
      Bounds b = r->bounds();
      for (const Frustum& f : frusta)
        if (f.Intersects(b)) {
          seen = true;
          break;
        }
    }
    if (seen == r->isVisible) continue;
    r->isVisible = seen;
    ++changes;
    e.DispatchVisibility(*go, seen);
  }
  return changes;
}

}  // namespace velmora
