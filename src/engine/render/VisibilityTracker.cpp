#include "engine/render/VisibilityTracker.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace velmora {

int VisibilityTracker::Update(Engine& e) {
  frusta_.clear();
  for (Camera* c : RenderRegistry<Camera>::Active(e)) frusta_.push_back(c->CalculateFrustum());
  matrices_.NextFrame();
  int changes = 0;
  // A copy: the callbacks may create renderers, which count as visible until next frame.
  RenderRegistry<MeshRenderer>::All(e, renderers_);
  for (MeshRenderer* r : renderers_) {
    GameObject* go = r->gameObject;
    if (go->destroyed()) continue;
    bool seen = false;
    if (r->isActiveAndEnabled() && r->mesh != PrimitiveMesh::SHAPE::none && !frusta_.empty()) {
      Bounds b = r->WorldBounds(matrices_);
      for (const Frustum& f : frusta_)
        if (f.Intersects(b)) {
          seen = true;
          break;
        }
    }
    if (seen == r->isVisible) continue;
    r->isVisible = seen;
    ++changes;
    e.DispatchVisibility(*go, seen);
    matrices_.Recheck();  // the callbacks may have moved anything
  }
  return changes;
}

}  // namespace velmora
