#pragma once
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/ComponentType.h"
#include "engine/core/MessageArg.h"

namespace velmora {

template <class A>
struct ArgKindOf;
template <> struct ArgKindOf<void> { static constexpr ArgKind kind = ArgKind::None; };
template <> struct ArgKindOf<int> { static constexpr ArgKind kind = ArgKind::Int; };
template <> struct ArgKindOf<float> { static constexpr ArgKind kind = ArgKind::Float; };
template <> struct ArgKindOf<bool> { static constexpr ArgKind kind = ArgKind::Bool; };
template <> struct ArgKindOf<std::string> { static constexpr ArgKind kind = ArgKind::String; };
template <> struct ArgKindOf<GameObject*> { static constexpr ArgKind kind = ArgKind::Object; };

namespace detail {
// Converts a message argument to the parameter kind; ints widen to floats.
template <class A>
std::decay_t<A> ArgAs(const MessageArg& a) {
  using D = std::decay_t<A>;
  if constexpr (std::is_enum_v<D>) {
    return static_cast<D>(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
  } else if constexpr (std::is_same_v<D, float>) {
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    if (auto* f = std::get_if<float>(&a)) return *f;
    return 0.0f;
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
  } else {
    if (auto* v = std::get_if<D>(&a)) return *v;
    return D{};
  }
}
template <class A>
constexpr ArgKind KindFor() {
  using D = std::decay_t<A>;
  if constexpr (std::is_enum_v<D>) return ArgKind::Int;
  else return ArgKindOf<D>::kind;
}
}  // namespace detail

class TypeBuilderBase {
 public:
  explicit TypeBuilderBase(ComponentType& t) : type(t) {}
  ComponentType& type;
  // Lower orders run their first frame earlier within one Start phase.
  void ExecutionOrder(int order) { type.executionOrder = order; }
};

// Used inside `static void Describe(TypeBuilder<T>&)`: lists T's content fields and its
// named operations. Field() is defined in engine/content/FieldTraits.h.
template <class T>
class TypeBuilder : public TypeBuilderBase {
 public:
  using TypeBuilderBase::TypeBuilderBase;

  template <class F>
  TypeBuilder& Field(const char* name, F T::*member);

  // An operation with no argument or one argument of a message kind (or an enumeration).
  template <class R, class... A>
  TypeBuilder& Operation(const char* name, R (T::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "named operations take at most one argument");
    OperationDesc op;
    op.name = name;
    if constexpr (sizeof...(A) == 0) {
      op.arg = ArgKind::None;
      op.call = [fn](Component& c, const MessageArg&) { (void)(static_cast<T&>(c).*fn)(); };
    } else {
      op.arg = (detail::KindFor<A>(), ...);
      op.call = [fn](Component& c, const MessageArg& a) {
        (void)(static_cast<T&>(c).*fn)(detail::ArgAs<A>(a)...);
      };
    }
    type.operations[op.name] = std::move(op);
    return *this;
  }
};

}  // namespace velmora
