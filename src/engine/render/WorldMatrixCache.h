#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/render/RenderMath.h"

namespace velmora {

// World matrices of transforms, kept from frame to frame. A matrix is worked out again only
// when the transform's local position, rotation, scale or parent, or its parent's matrix,
// changed since; otherwise it is the one from before, so scenery that stands still costs a
// comparison a frame and a parent shared by many renderers is multiplied out once. The
// values are exactly LocalToWorldMatrix's (same products in the same order, inputs compared
// bit for bit).
class WorldMatrixCache {
 public:
  struct World {
    glm::mat4 matrix;
    uint64_t version;  // changes whenever the matrix may have; unique across every cache
  };
  // Valid until the next call of any of these.
  const World& Get(const Transform& t);

  // Transforms may have changed since the last Get (a callback ran): each is checked again.
  void Recheck();
  // A new frame: Recheck, and entries of transforms not asked for in the last frame go.
  void NextFrame();

 private:
  struct Entry {
    const Transform* key = nullptr;  // null: free
    const Transform* parent = nullptr;
    Vector3 position, scale;
    Quaternion rotation;
    uint64_t parentVersion = 0;
    uint32_t checked = 0;  // the check round that last confirmed it
    uint32_t used = 0;     // the frame that last asked for it
    World world{glm::mat4(1), 0};
  };
  Entry& Slot(const Transform* key);  // the key's entry, or the free one where it belongs
  // Get past its first look: `found` is t's entry or the free one where it belongs.
  const World& Check(const Transform& t, Entry& found);
  uint64_t NextVersion();
  const World& Confirmed(Entry& e);  // an entry checked this round, marked used this frame
  void Rebuild(size_t capacity, bool usedOnly);  // usedOnly: drops those not used this frame

  std::vector<Entry> entries_;  // open addressing, a power of two long, at most half full
  size_t size_ = 0;
  size_t usedThisFrame_ = 0;
  uint32_t round_ = 1;
  uint32_t frame_ = 1;
  uint64_t rebuilds_ = 0;
  uint64_t nextOwnVersion_ = 0, ownVersionsEnd_ = 0;  // the block of versions this cache hands out
  static constexpr uint64_t VERSION_BLOCK = 1 << 16;
  static std::atomic<uint64_t> nextVersion_;
  static const World ROOT;  // what a transform without a parent is under
};

}  // namespace velmora
