#include "engine/render/VisibilityTracker.h"

#include <cstring>

#include "engine/math/SameBits.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace velmora {

std::atomic<uint64_t> VisibilityTracker::nextStamp_{1};

namespace {
template <class T>
bool SameRun(const T* a, const T* b, size_t n) {
  // An empty vector's data may be null, which memcmp must not be given even for zero bytes.
  return n == 0 || std::memcmp(a, b, n * sizeof(T)) == 0;
}
}  // namespace

bool VisibilityTracker::SeenBy(const std::vector<FrustumLanes>& frusta, MeshRenderer& r, const Bounds& b) {
  for (const FrustumLanes& f : frusta)
    if (f.Intersects(b, r.outsidePlane_)) return true;
  return false;
}

int VisibilityTracker::Update(Engine& e) {
  previousLanes_.swap(lanes_);
  frusta_.clear();
  lanes_.clear();
  for (Camera* c : RenderRegistry<Camera>::Active(e)) {
    frusta_.push_back(c->CalculateFrustum());
    lanes_.emplace_back(frusta_.back());
  }
  if (frustaStamp_ == 0 || frusta_.size() != lastFrusta_.size() ||
      !SameRun(frusta_.data(), lastFrusta_.data(), frusta_.size())) {
    lastFrusta_ = frusta_;
    frustaStamp_ = nextStamp_.fetch_add(1, std::memory_order_relaxed);
  }
  matrices_.NextFrame();
  int changes = 0;
  const uint64_t renderersNow = RenderRegistry<MeshRenderer>::changes();
  const uint64_t listenersNow = e.visibilityListenerChanges();
  // A full pass when the list is stale: every renderer (a copy, as the callbacks may create
  // renderers, which count as visible until next frame), listing the listened ones anew.
  const bool listing = listedFor_ != &e || listedRenderers_ != renderersNow || listedListeners_ != listenersNow;
  if (listing) {
    RenderRegistry<MeshRenderer>::All(e, renderers_);
    listened_.clear();
    listedFor_ = &e;
    listedRenderers_ = renderersNow;
    listedListeners_ = listenersNow;
  }
  bool everyOne = listing;  // visiting every renderer rather than the listed ones
  size_t next = 0;          // the next renderer (everyOne) or listed index to visit
  while (true) {
    size_t at;
    if (everyOne) {
      if (next >= renderers_.size()) break;
      at = next++;
    } else {
      if (next >= listened_.size()) break;
      at = listened_[next++];
    }
    MeshRenderer* r = renderers_[at];
    GameObject* go = r->gameObject;
    if (go->destroyed()) continue;
    if (!go->hasVisibilityListener()) {
      r->passedOver_ = true;
      continue;
    }
    if (listing) listened_.push_back(static_cast<uint32_t>(at));
    bool seen = false, shown = r->isActiveAndEnabled() && r->mesh != PrimitiveMesh::SHAPE::none;
    if (shown && !frusta_.empty()) {
      Bounds b = r->WorldBounds(matrices_);
      if (r->passedOver_) {
        // A listener arrived since the last pass: isVisible catches up, unannounced, with
        // what last frame's cameras would have seen, so the listener hears of the changes
        // from then on.
        r->isVisible = SeenBy(previousLanes_, *r, b);
      }
      if (r->judgedFrusta_ == frustaStamp_ && SameBits(b, r->judgedBounds_)) {
        seen = r->judgedSeen_;
      } else {
        seen = SeenBy(lanes_, *r, b);
        r->judgedFrusta_ = frustaStamp_;
        r->judgedBounds_ = b;
        r->judgedSeen_ = seen;
      }
    } else if (r->passedOver_) {
      r->isVisible = shown && !previousLanes_.empty() && SeenBy(previousLanes_, *r, r->WorldBounds(matrices_));
    }
    r->passedOver_ = false;
    if (seen == r->isVisible) continue;
    r->isVisible = seen;
    ++changes;
    e.DispatchVisibility(*go, seen);
    matrices_.Recheck();  // the callbacks may have moved anything
    if (!everyOne && (RenderRegistry<MeshRenderer>::changes() != renderersNow ||
                      e.visibilityListenerChanges() != listenersNow)) {
      // The callbacks gave an object a listener (or took one, or made a renderer): the rest
      // of the pass visits every renderer after this one, as a full pass would.
      everyOne = true;
      next = at + 1;
    }
  }
  return changes;
}

}  // namespace velmora
