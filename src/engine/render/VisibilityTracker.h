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
  static bool SeenBy(const std::vector<FrustumLanes>& frusta, MeshRenderer& r, const Bounds& b);

  // Kept between frames so a frame allocates nothing once the scene's size is reached.
  std::vector<Frustum> frusta_;
  // This frame's planes and last frame's (for a renderer whose listener is new), side by side.
  std::vector<FrustumLanes> lanes_, previousLanes_;
  // The cameras' frusta stand still (a stop, a paused ride) as often as not: while they and
  // a renderer's box are bit for bit what they were, its last judgement stands.
  std::vector<Frustum> lastFrusta_;
  uint64_t frustaStamp_ = 0;              // changes whenever the frusta do; unique across trackers
  static std::atomic<uint64_t> nextStamp_;
  // Every renderer of the engine as of the last full pass, and (by index) those of them that
  // pass found with a listener and not destroyed. While no renderer came or went and no
  // object gained or lost a listener since, the others would all be passed over again, so
  // only the listened ones are visited.
  std::vector<MeshRenderer*> renderers_;
  std::vector<uint32_t> listened_;
  const Engine* listedFor_ = nullptr;
  uint64_t listedRenderers_ = 0;  // RenderRegistry's count of changes when listed
  uint64_t listedListeners_ = 0;  // the engine's count of listener changes when listed
  WorldMatrixCache matrices_;
};

}  // namespace velmora
