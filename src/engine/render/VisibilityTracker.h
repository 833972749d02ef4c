#pragma once
#include <vector>

#include "engine/render/Frustum.h"
#include "engine/render/WorldMatrixCache.h"

namespace velmora {

class Engine;
class MeshRenderer;

// Decides at the end of each frame which renderers a rendering camera sees and tells the
// objects whose renderers changed (OnBecameVisible / OnBecameInvisible). A renderer that
// is disabled, on an inactive object, or has no mesh is seen by none.
class VisibilityTracker {
 public:
  // Returns how many renderers changed.
  int Update(Engine& e);

 private:
  // Kept between frames so a frame allocates nothing once the scene's size is reached.
  std::vector<Frustum> frusta_;
  std::vector<MeshRenderer*> renderers_;
  WorldMatrixCache matrices_;
};

}  // namespace velmora
