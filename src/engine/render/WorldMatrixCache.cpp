#include "engine/render/WorldMatrixCache.h"

#include <algorithm>

#include "engine/math/SameBits.h"

namespace velmora {

std::atomic<uint64_t> WorldMatrixCache::nextVersion_{1};
const WorldMatrixCache::World WorldMatrixCache::ROOT{glm::mat4(1), 0};

WorldMatrixCache::Entry& WorldMatrixCache::Slot(const Transform* key) {
  const size_t mask = entries_.size() - 1;
  __builtin_prefetch(key);  // its fields are compared next
  for (size_t i = (reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull >> 24) & mask;; i = (i + 1) & mask) {
    Entry& e = entries_[i];
    if (!e.key || e.key == key) return e;
  }
}

void WorldMatrixCache::Rebuild(size_t capacity, bool usedOnly) {
  ++rebuilds_;
  std::vector<Entry> old(capacity);
  old.swap(entries_);
  size_ = 0;
  for (const Entry& e : old)
    if (e.key && (!usedOnly || e.used == frame_)) {
      Slot(e.key) = e;
      ++size_;
    }
}

void WorldMatrixCache::Recheck() {
  if (++round_ == 0) {  // after four billion rounds, old stamps would pass again
    for (Entry& e : entries_) e.checked = 0;
    round_ = 1;
  }
}

void WorldMatrixCache::NextFrame() {
  Recheck();
  // Transforms come and go (destroyed enemies, spent projectiles): past twice what a frame
  // uses, the table starts over with the last frame's entries.
  if (size_ > 2 * usedThisFrame_ + 64) Rebuild(entries_.size(), true);
  usedThisFrame_ = 0;
  if (++frame_ == 0) {
    for (Entry& e : entries_) e.used = 0;
    frame_ = 1;
  }
}

const WorldMatrixCache::World& WorldMatrixCache::Confirmed(Entry& e) {
  if (e.used != frame_) ++usedThisFrame_, e.used = frame_;
  return e.world;
}

const WorldMatrixCache::World& WorldMatrixCache::Get(const Transform& t) {
  if (2 * (size_ + 1) > entries_.size()) Rebuild(std::max<size_t>(256, entries_.size() * 2), false);
  Entry& slot = Slot(&t);
  if (slot.key == &t && slot.checked == round_) return Confirmed(slot);
  return Check(t, slot);
}

const WorldMatrixCache::World& WorldMatrixCache::Check(const Transform& t, Entry& found) {
  // The parent first. Most often it was confirmed this round already (it is shared); when
  // not, working it out may add entries or grow the table (the free slot found for this
  // transform may be taken, a rebuild moves them all), so the entry is looked up again
  // then. Nothing adds any between here and the end.
  Entry* slot = &found;
  const World* parent = &ROOT;
  if (const Transform* p = t.parent()) {
    Entry* known = &Slot(p);
    if (known->key == p && known->checked == round_) {
      parent = &Confirmed(*known);
    } else {
      const uint64_t rebuilds = rebuilds_;
      if (2 * (size_ + 1) > entries_.size()) {
        Rebuild(std::max<size_t>(256, entries_.size() * 2), false);
        known = &Slot(p);
      }
      parent = &Check(*p, *known);
      if (rebuilds != rebuilds_ || slot->key != &t) slot = &Slot(&t);
    }
  }
  Entry& e = *slot;
  if (!e.key) {
    e.key = &t;
    ++size_;
  }
  if (e.used != frame_) ++usedThisFrame_, e.used = frame_;
  if (e.world.version == 0 || e.parent != t.parent() || e.parentVersion != parent->version ||
      !SameBits(e.position, t.localPosition) || !SameBits(e.rotation, t.localRotation) ||
      !SameBits(e.scale, t.localScale)) {
    const glm::mat4 local = LocalMatrix(t);
    // The same product, in the same order, as the walk up in LocalToWorldMatrix.
    e.world.matrix = t.parent() ? parent->matrix * local : local;
    e.parent = t.parent();
    e.parentVersion = parent->version;
    e.position = t.localPosition;
    e.rotation = t.localRotation;
    e.scale = t.localScale;
    e.world.version = NextVersion();
  }
  e.checked = round_;
  return e.world;
}

uint64_t WorldMatrixCache::NextVersion() {
  // Versions are taken from the shared count a block at a time, which keeps them unique
  // across caches without an atomic step for every matrix.
  if (nextOwnVersion_ == ownVersionsEnd_) {
    nextOwnVersion_ = nextVersion_.fetch_add(VERSION_BLOCK, std::memory_order_relaxed);
    ownVersionsEnd_ = nextOwnVersion_ + VERSION_BLOCK;
  }
  return nextOwnVersion_++;
}

}  // namespace velmora
