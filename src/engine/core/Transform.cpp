/*
 * Derives world values from local ones by walking the parent chain on every call; no world value
 * is stored. Setters work the other way, converting a world value into the parent's space before
 * writing the local field. SetParent keeps both sides of the hierarchy in step: the parent pointer
 * here, and the child list or root list that holds this transform.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace velmora {

Vector3 Transform::position() const {
  Vector3 p = localPosition;
  // Each level applies scale, then rotation, then offset. A local (1,0,0) under an unrotated
  // parent at (5,0,0) with scale 2 gives (7,0,0).
  for (const Transform* t = parent_; t; t = t->parent_)
    p = t->localPosition + t->localRotation * Vector3::Scale(t->localScale, p);
  return p;
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation;
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation * q;
  return q;
}

void Transform::SetRotation(Quaternion world) {
  localRotation = parent_ ? (Quaternion::Inverse(parent_->rotation()) * world).normalized()
                          : world.normalized();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale;
  // Multiplies per axis and ignores rotation, so it is only approximate when a rotated child sits
  // under a non-uniformly scaled parent.
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale);
  return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = localPosition + localRotation * Vector3::Scale(localScale, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // The recursion undoes the root first and this transform last, the reverse of TransformPoint. At
  // (5,0,0) with scale 2, world (7,0,0) becomes 2, then 1.
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 d = Quaternion::Inverse(localRotation) * (p - localPosition);
  // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(d.x, localScale.x), safeDiv(d.y, localScale.y), safeDiv(d.z, localScale.z)};
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 dir = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays unchanged.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vector3 localAxis, float degrees) {
  // Multiplying on the right makes the axis local; on the left it would be the parent's.
  localRotation = (localRotation * Quaternion::AngleAxis(degrees, localAxis)).normalized();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Read before parent_ changes, because both are worked out from the current parents.
  Vector3 wp = position();
  Quaternion wr = rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    gameObject->DetachFromRoots();
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  else gameObject->AttachToRoots();
  // Only position and rotation are restored. localScale stays, so the world size changes if the
  // parents' scales differ.
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
  }
  gameObject->RefreshActiveInHierarchy();
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Walks one path part at a time, taking the first child with that name and never backtracking.
// "../Model" looks among the siblings; an empty path returns this transform, and ".." above a root
// returns null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = cur->parent_;
      if (!cur) return nullptr;
      continue;
    }
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

const std::shared_ptr<LifeToken>& Transform::token() const { return gameObject->token(); }

}  // namespace velmora
