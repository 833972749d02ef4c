#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"

namespace velmora {

class Engine;

// Layers that the engine gives meaning to; others are free for content.
struct Layers {
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int UI = 5;
};

// A node of the scene: name, tag, layer, active flag, a transform and components.
// Owned by the engine's world; everything else holds Refs.
class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = Layers::Default;
  Transform transform{this};

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool CompareTag(std::string_view t) const { return tag == t; }
  Engine& engine() const { return *engine_; }
  bool destroyed() const { return destroyed_; }
  // True once the object survives scene loads.
  bool persistent() const { return persistent_; }
  // True while a component of the object listens for OnBecameVisible / OnBecameInvisible;
  // the headless visibility pass judges only the renderers of such objects.
  bool hasVisibilityListener() const { return visibilityListeners_ > 0; }

  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    Attach(std::move(owned), &TypeOf<T>());
    return raw;
  }
  Component* AddComponent(const ComponentType& type);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  // GetComponents without a vector of its own: adds them to `out`.
  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  }

  // dynamic_cast<T*>, remembered per component type: every component of one type gives the
  // same answer and the same pointer adjustment, and the lookups ask it of every component
  // of every object, many times a frame.
  template <class T>
  static T* ComponentCast(Component* c) {
    const ComponentType* type = c->type;
    if (!type || type->id < 0) return dynamic_cast<T*>(c);
    std::vector<std::ptrdiff_t>& adjustments = Adjustments<T>();
    const auto id = static_cast<size_t>(type->id);
    if (id >= adjustments.size()) adjustments.resize(id + 1, UNKNOWN);
    std::ptrdiff_t& known = adjustments[id];
    if (known == NOT_A_T) return nullptr;
    if (known != UNKNOWN) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + known);
    T* t = dynamic_cast<T*>(c);
    // Only what the type's own objects answer is kept (a component made as a subclass of
    // its registered type is cast the slow way every time).
    if (std::type_index(typeid(*c)) == type->type)
      known = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : NOT_A_T;
    return t;
  }
  // Depth first, this object first; includes inactive descendants when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (activeInHierarchy_ || includeInactive)
      if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform.children())
      if (T* t = c->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->parent())
      if (T* c = t->gameObject->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Runs the named operation on every component that has it; an inactive object ignores it.
  void SendMessage(std::string_view operation, const MessageArg& arg = {});
  // Path from the root, "/Path/Stop1", for messages and content errors.
  std::string path() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> c, const ComponentType* type);
  void RefreshActiveInHierarchy();
  void DetachFromRoots();
  void AttachToRoots();

  // ComponentCast's answers for T by type id: the pointer adjustment, NOT_A_T, or UNKNOWN.
  static constexpr std::ptrdiff_t UNKNOWN = PTRDIFF_MIN, NOT_A_T = PTRDIFF_MAX;
  template <class T>
  static std::vector<std::ptrdiff_t>& Adjustments() {
    thread_local std::vector<std::ptrdiff_t> adjustments;
    return adjustments;
  }
  // A component's kind: a bit for its type id (ids share bits, so a kind stands for several
  // types), or SLOW_KIND for one ComponentCast cannot answer from its type's remembered cast.
  static constexpr uint64_t SLOW_KIND = 1ull << 63;
  static uint64_t KindBit(int typeId) { return 1ull << (static_cast<unsigned>(typeId) % 63); }
  static uint64_t KindOf(const Component& c);

  Engine* engine_;
  uint64_t kinds_ = 0;  // of every component ever attached (a removed one may leave its bit)
  int visibilityListeners_ = 0;  // attached components with visibility callbacks, not destroyed
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject->GetComponent<T>();
}

}  // namespace velmora

namespace velmora {

template <class T>
const ComponentType& TypeOf() {
  static ComponentType* type = [] {
    auto* t = new ComponentType();
    t->type = typeid(T);
    if constexpr (HasTypeName<T>) t->name = T::kTypeName;
    else t->name = detail::DemangledName(typeid(T));
    t->callbacks = detail::CallbackMask<T>();
    if constexpr (!std::is_abstract_v<T>)
      t->add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    if constexpr (SelfDescribing<T>) {
      TypeBuilder<T> builder(*t);
      T::Describe(builder);
    }
    detail::RegisterType(*t);
    return t;
  }();
  return *type;
}

}  // namespace velmora
