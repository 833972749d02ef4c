#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/ComponentType.h"

namespace velmora {

class Component;
class GameObject;
template <class T>
class TypeBuilder;

template <class T>
concept SelfDescribing = requires(TypeBuilder<T>& b) { T::Describe(b); };

template <class T>
concept HasTypeName = requires { T::kTypeName; };

namespace detail {
std::string DemangledName(const std::type_info& info);

template <class T, class M>
constexpr bool Overrides(M T::*) {
  return true;
}
template <class M>
constexpr bool Overrides(M Component::*) {
  return false;
}

template <class T>
uint32_t CallbackMask() {
  uint32_t m = 0;
  if constexpr (!std::is_abstract_v<T>) {
    if (Overrides(&T::Update)) m |= kUpdate;
    if (Overrides(&T::FixedUpdate)) m |= kFixedUpdate;
    if (Overrides(&T::LateUpdate)) m |= kLateUpdate;
    if (Overrides(&T::OnGUI)) m |= kOnGUI;
    if (Overrides(&T::OnTriggerEnter)) m |= kTriggerEnter;
    if (Overrides(&T::OnTriggerExit)) m |= kTriggerExit;
    if (Overrides(&T::OnBecameVisible) || Overrides(&T::OnBecameInvisible)) m |= kVisibility;
    if (Overrides(&T::OnPointerDown) || Overrides(&T::OnPointerUp) ||
        Overrides(&T::OnPointerEnter) || Overrides(&T::OnPointerExit) ||
        Overrides(&T::OnPointerClick))
      m |= kPointer;
  }
  return m;
}
void RegisterType(ComponentType& type);
}  // namespace detail

// The one description of component type T, made on first use. A type that has
// `static void Describe(TypeBuilder<T>&)` lists its fields and named operations there.
template <class T>
const ComponentType& TypeOf();

}  // namespace velmora

#include "engine/core/TypeBuilder.h"

// The definition of TypeOf needs the whole GameObject; including it here means a file that
// registers types with only this header still gets the definition, not a link error.
#include "engine/core/GameObject.h"
