#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/render/Frustum.h"
#include "engine/render/WorldMatrixCache.h"

namespace velmora {

class Engine;
class MeshRenderer;

// Decides at the end of each frame which renderers a rendering camera sees and tells the
// objects whose renderers changed (OnBecameVisible / OnBecameInvisible). A renderer that
// is disabled, on an inactive object, or has no mesh is seen by none. Only renderers whose
// object has a visibility listener are judged: nobody would hear of the others, and most
// of a level is scenery.
class VisibilityTracker {
 public:
  // Returns how many renderers changed.
  int Update(Engine& e);

 private:
  static bool SeenBy(const std::vector<Frustum>& frusta, MeshRenderer& r, const Bounds& b);

  // Kept between frames so a frame allocates nothing once the scene's size is reached.
  std::vector<Frustum> frusta_;
  std::vector<Frustum> previousFrusta_;  // last frame's, for a renderer whose listener is new
  // The cameras' frusta stand still (a stop, a paused ride) as often as not: while they and
  // a renderer's box are bit for bit what they were, its last judgement stands.
  std::vector<Frustum> lastFrusta_;
  uint64_t frustaStamp_ = 0;              // changes whenever the frusta do; unique across trackers
  static std::atomic<uint64_t> nextStamp_;
  std::vector<MeshRenderer*> renderers_;
  WorldMatrixCache matrices_;
};

}  // namespace velmora
