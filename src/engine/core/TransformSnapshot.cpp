#include "engine/core/TransformSnapshot.h"

#include "engine/math/SameBits.h"

namespace velmora {

TransformSnapshot::Link TransformSnapshot::LinkOf(const Transform& t) {
  return {t.parent(), t.localPosition, t.localScale, t.localRotation};
}

uint64_t TransformSnapshot::NewPass() {
  static uint64_t last = 0;
  return ++last;
}

bool TransformSnapshot::UpMatches(const Transform& parent, const Node& up, uint64_t pass) {
  // Each node stands for the transform that the link below it names, which the live chain
  // was just found to hold: the walk reaches the same transforms as the nodes.
  constexpr int kRemembered = 16;
  const Node* walked[kRemembered];
  int count = 0;
  bool matched = true;
  const Transform* at = &parent;
  for (const Node* n = &up; n; n = n->up.get()) {
    if (pass && n->pass == pass) {
      matched = n->matched;
      break;
    }
    if (count < kRemembered) walked[count++] = n;
    if (!Same(*at, n->link)) {
      matched = false;
      break;
    }
    at = at->parent();
  }
  // Every node walked heads a chain that matches exactly when the whole does: those below a
  // mismatch fail with it, and the rest lead up to the root or to an answer of this pass.
  if (pass)
    for (int i = 0; i < count; ++i) {
      walked[i]->pass = pass;
      walked[i]->matched = matched;
    }
  return matched;
}

bool TransformSnapshot::ChainMatches(const Transform& at, const Node& n) {
  const Transform* t = &at;
  for (const Node* m = &n; m; m = m->up.get()) {
    if (!t || !Same(*t, m->link)) return false;
    t = t->parent();
  }
  return !t;
}

std::shared_ptr<TransformSnapshot::Node> TransformSnapshot::Share(const Transform* at, const std::shared_ptr<Node>& a,
                                                                  const std::shared_ptr<Node>& b) {
  if (!at) return nullptr;
  for (const std::shared_ptr<Node>* chain : {&a, &b})
    for (std::shared_ptr<Node> n = *chain; n; n = n->up)
      if (n->self == at && ChainMatches(*at, *n)) return n;
  auto node = std::make_shared<Node>();
  node->self = at;
  node->link = LinkOf(*at);
  node->up = Share(at->parent(), a, b);
  return node;
}

void TransformSnapshot::Take(const Transform& t, const TransformSnapshot* like) {
  own_ = LinkOf(t);
  up_ = Share(t.parent(), up_, like && like->taken_ ? like->up_ : nullptr);
  taken_ = true;
}

}  // namespace velmora
