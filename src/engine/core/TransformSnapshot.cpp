/*
 * Records a transform's chain of local values, then checks a live chain against it level by level,
 * stopping at the first difference.
 */
#include "engine/core/TransformSnapshot.h"

#include "engine/math/SameBits.h"

namespace velmora {

bool TransformSnapshot::Matches(const Transform& t) const {
  const Transform* at = &t;
  for (const Link& l : links_) {
    // The parent is compared too, since re-parenting can change world values while local ones stay
    // equal.
    if (!at || at->parent() != l.parent || !SameBits(at->localPosition, l.position) ||
        !SameBits(at->localRotation, l.rotation) || !SameBits(at->localScale, l.scale))
      return false;
    at = at->parent();
  }
  return !links_.empty() && !at;
}

void TransformSnapshot::Take(const Transform& t) {
  links_.clear();
  for (const Transform* at = &t; at; at = at->parent())
    links_.push_back({at->parent(), at->localPosition, at->localScale, at->localRotation});
}

}  // namespace velmora
