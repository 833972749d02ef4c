#pragma once
#include <string>

#include "engine/content/FieldTraits.h"
#include "engine/core/GameObject.h"

namespace velmora {

// A weak reference to a component of a type that is built on the front end (the player's
// first-person character), found on its object by the type's registered name. The front end
// reads the type's header for its fields but does not link its library, which links the front
// end itself. Content writes it like any reference: { "ref": "/Player" }.
template <class T>
class RefByTypeName {
 public:
  RefByTypeName() = default;
  RefByTypeName(T* component) : ref_(component) {}

  T* get() const { return static_cast<T*>(ref_.get()); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

  // The component of T's registered name on `go`, or null. Type names are unique in the
  // registry, so a component of that name is a T.
  static T* FindOn(const GameObject& go) {
    for (const auto& c : go.components())
      if (c->type && c->type->name == T::kTypeName) return static_cast<T*>(c.get());
    return nullptr;
  }

 private:
  Ref<Component> ref_;
};

template <class T>
struct FieldTraits<RefByTypeName<T>> {
  static void Read(const json& j, RefByTypeName<T>& out, LoadContext& ctx) {
    std::string path = detail::ReadRefPath(j, ctx);
    if (path.empty()) {
      out = nullptr;
      return;
    }
    ctx.Defer([&out, path, &ctx] {
      GameObject* go = ctx.Resolve(path);
      if (!go) ctx.Fail("no object at \"" + path + "\"");
      T* c = RefByTypeName<T>::FindOn(*go);
      if (!c) ctx.Fail("object \"" + path + "\" has no " + T::kTypeName);
      out = c;
    });
  }
};

}  // namespace velmora
