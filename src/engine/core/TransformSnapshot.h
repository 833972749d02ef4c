#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"

namespace velmora {

// The local values of a transform and of every parent above it, as they were when taken.
// Every world value (position, rotation, scale, TransformPoint) is worked out from exactly
// these, so while a transform still matches its snapshot bit for bit, whatever was derived
// from it at the time is still exactly right. Transforms are written freely, so matching
// costs a comparison per level up the chain; nothing has to report a change.
//
// Snapshots of transforms under the same parents can share what they hold of those parents
// (Take's `like`), and checks made in one pass (no transform written between them) then
// compare each shared parent once: the first check finds out, the others read the answer.
class TransformSnapshot {
 public:
  // True when `t` and its parents hold the values taken last (false before the first Take).
  bool Matches(const Transform& t) const { return Matches(t, 0); }
  // The same, sharing findings with every other check given this `pass` (from NewPass);
  // no transform may be written between checks of one pass.
  bool Matches(const Transform& t, uint64_t pass) const {
    if (!taken_ || !Same(t, own_)) return false;
    const Node* up = up_.get();
    if (!up) return true;  // a root transform
    if (pass && up->pass == pass) return up->matched;
    return UpMatches(*t.parent(), *up, pass);
  }
  // `like` is a snapshot (of any transform) whose parents this one may share where they are
  // the same transforms with the same values.
  void Take(const Transform& t, const TransformSnapshot* like = nullptr);
  // Nothing taken: the next Matches is false.
  void Clear() {
    taken_ = false;
    up_.reset();
  }
  static uint64_t NewPass();

 private:
  struct Link {
    const Transform* parent;  // compared, never followed: the chain is walked from the live transform
    Vector3 position, scale;
    Quaternion rotation;
  };
  // A parent's link; `self` is the parent the link below it names (compared, never followed).
  struct Node {
    const Transform* self;
    Link link;
    std::shared_ptr<Node> up;  // null at the root (link.parent null)
    mutable uint64_t pass = 0; // the last pass that found out whether this chain matches
    mutable bool matched = false;
  };
  static Link LinkOf(const Transform& t);
  static bool Same(const Transform& t, const Link& l) {
    return t.parent() == l.parent && SameBits(t.localPosition, l.position) && SameBits(t.localRotation, l.rotation) &&
           SameBits(t.localScale, l.scale);
  }
  // Matches past the transform's own link, from its parent's node up.
  static bool UpMatches(const Transform& parent, const Node& up, uint64_t pass);
  // Whether `at` and its parents match `n`'s chain, looked at in full.
  static bool ChainMatches(const Transform& at, const Node& n);
  // A chain for `at` and its parents, reusing a node of `a` or `b` that still fits.
  static std::shared_ptr<Node> Share(const Transform* at, const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b);

  Link own_{};
  std::shared_ptr<Node> up_;  // the parent's node; null for a root transform
  bool taken_ = false;
};

}  // namespace velmora
