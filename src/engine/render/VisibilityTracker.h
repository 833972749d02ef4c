#pragma once

namespace velmora {

class Engine;

// Decides at the end of each frame which renderers a rendering camera sees and tells the
// objects whose renderers changed (OnBecameVisible / OnBecameInvisible). A renderer that
// is disabled, on an inactive object, or has no mesh is seen by none.
class VisibilityTracker {
 public:
  // Returns how many renderers changed.
  int Update(Engine& e);
};

}  // namespace velmora
