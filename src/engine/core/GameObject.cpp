#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace velmora {

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {}

GameObject::~GameObject() {
  lifeToken->alive = false;
  for (auto& c : components_) c->lifeToken->alive = false;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  bool now = activeSelf_ && (!transform.parent() || transform.parent()->gameObject->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  engine_->ActivationChanged(*this, now);
  // The children list may change inside callbacks; walk a copy.
  auto children = transform.children();
  for (Transform* c : children) c->gameObject->RefreshActiveInHierarchy();
}

Component* GameObject::AddComponent(const ComponentType& type) { return type.add(*this); }

uint64_t GameObject::KindOf(const Component& c) {
  // As ComponentCast decides: without a registered type, or made as a subclass of its
  // registered type, it is cast the slow way every time.
  if (!c.type || c.type->id < 0 || std::type_index(typeid(c)) != c.type->type) return SLOW_KIND;
  return KindBit(c.type->id);
}

void GameObject::Attach(std::unique_ptr<Component> c, const ComponentType* type) {
  Component& ref = *c;
  ref.gameObject = this;
  ref.type = type;
  kinds_ |= KindOf(ref);
  if (type && (type->callbacks & kVisibility)) {
    ++visibilityListeners_;
    ++engine_->visibilityListenerChanges_;
  }
  components_.push_back(std::move(c));
  engine_->AttachComponent(*this, ref);
}

void GameObject::SendMessage(std::string_view operation, const MessageArg& arg) {
  if (!activeInHierarchy_ || destroyed_) return;
  // Index loop: a handler may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_ || !c->type) continue;
    if (const OperationDesc* op = c->type->FindOperation(operation)) op->call(*c, arg);
  }
}

std::string GameObject::path() const {
  std::string p;
  for (const Transform* t = &transform; t; t = t->parent()) p = "/" + t->gameObject->name + p;
  return p;
}

void GameObject::DetachFromRoots() {
  auto& r = engine_->roots_;
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void GameObject::AttachToRoots() { engine_->roots_.push_back(this); }

}  // namespace velmora
