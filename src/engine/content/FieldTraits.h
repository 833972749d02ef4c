#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/LoadContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace velmora {

using json = nlohmann::json;

// Extension point: a module that owns a field type (an audio clip, a sprite) specialises
//   template <> struct FieldTraits<MyType> {
//     static void Read(const json& j, MyType& out, LoadContext& ctx);  // ctx.Fail on error
//   };
template <class T>
struct FieldTraits;

// Optional names for an enumeration, so content may write "robot" as well as 1:
//   template <> struct EnumNames<EnemyBehaviour::TYPE_OF_ENEMY> {
//     static constexpr std::array<const char*, 3> names{"zombie", "robot", "mutant"}; };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires { EnumNames<E>::names; };

template <class T>
concept HasFieldTraits = requires(const json& j, T& t, LoadContext& c) { FieldTraits<T>::Read(j, t, c); };

const char* JsonKindName(const json& j);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

namespace detail {
// A JSON number as a finite float; false for anything else (a double past the float range
// would be undefined behaviour to convert).
bool FiniteFloat(const json& j, float& out);
// A JSON integer that fits T; false for anything else (4294967296 is not layer 0).
template <class T>
bool FittingInteger(const json& j, T& out) {
  using L = std::numeric_limits<T>;
  if (j.is_number_unsigned()) {
    auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(L::max())) return false;
    out = static_cast<T>(v);
    return true;
  }
  if (!j.is_number_integer()) return false;
  auto v = j.get<int64_t>();
  if constexpr (L::is_signed) {
    if (v < static_cast<int64_t>(L::min()) || v > static_cast<int64_t>(L::max())) return false;
  } else {
    if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(L::max())) return false;
  }
  out = static_cast<T>(v);
  return true;
}
template <class T>
T ReadInteger(const json& j, LoadContext& ctx) {
  if (!j.is_number_integer()) ctx.Fail(std::string("expected an integer, got ") + JsonKindName(j));
  T v{};
  if (!FittingInteger(j, v))
    ctx.Fail("integer out of range " + std::to_string(std::numeric_limits<T>::min()) + ".." +
             std::to_string(std::numeric_limits<T>::max()));
  return v;
}
float ReadNumber(const json& j, LoadContext& ctx);
void ReadFloats(const json& j, float* out, size_t n, LoadContext& ctx);
std::string ReadRefPath(const json& j, LoadContext& ctx);  // "" for null
}  // namespace detail

// Reads one JSON value into a field of type T, or stops the load with the reason.
template <class T>
void ReadField(const json& j, T& out, LoadContext& ctx) {
  if constexpr (HasFieldTraits<T>) {
    FieldTraits<T>::Read(j, out, ctx);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) ctx.Fail(std::string("expected a bool, got ") + JsonKindName(j));
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (NamedEnum<T>) {
      if (j.is_string()) {
        const auto& names = EnumNames<T>::names;
        for (size_t i = 0; i < names.size(); ++i)
          if (j.get<std::string>() == names[i]) {
            out = static_cast<T>(i);
            return;
          }
        ctx.Fail("unknown value \"" + j.get<std::string>() + "\"");
      }
    }
    if (!j.is_number_integer()) ctx.Fail(std::string("expected an enumeration value, got ") + JsonKindName(j));
    auto v = detail::ReadInteger<std::underlying_type_t<T>>(j, ctx);
    if constexpr (NamedEnum<T>) {
      // Game code indexes tables by these; a number past the names is no value at all.
      if (v < 0 || static_cast<size_t>(v) >= EnumNames<T>::names.size())
        ctx.Fail("enumeration value out of range 0.." + std::to_string(EnumNames<T>::names.size() - 1));
    }
    out = static_cast<T>(v);
  } else if constexpr (std::is_integral_v<T>) {
    out = detail::ReadInteger<T>(j, ctx);
  } else if constexpr (std::is_floating_point_v<T>) {
    out = static_cast<T>(detail::ReadNumber(j, ctx));
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) ctx.Fail(std::string("expected a string, got ") + JsonKindName(j));
    out = j.get<std::string>();
  } else if constexpr (std::is_same_v<T, Vector2>) {
    detail::ReadFloats(j, &out.x, 2, ctx);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    detail::ReadFloats(j, &out.x, 3, ctx);
  } else if constexpr (std::is_same_v<T, Color>) {
    // [r, g, b] or [r, g, b, a]
    if (j.is_array() && j.size() == 3) {
      detail::ReadFloats(j, &out.r, 3, ctx);
      out.a = 1;
    } else {
      detail::ReadFloats(j, &out.r, 4, ctx);
    }
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    // Euler degrees [x, y, z]
    Vector3 e;
    detail::ReadFloats(j, &e.x, 3, ctx);
    out = Quaternion::Euler(e);
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    std::string path = detail::ReadRefPath(j, ctx);
    if (path.empty()) {
      out = nullptr;
      return;
    }
    ctx.Defer([&out, path, &ctx] {
      GameObject* go = ctx.Resolve(path);
      if (!go) ctx.Fail("no object at \"" + path + "\"");
      if constexpr (std::is_same_v<Target, GameObject>) {
        out = go;
      } else if constexpr (std::is_same_v<Target, Transform>) {
        out = &go->transform;
      } else {
        Target* c = go->GetComponent<Target>();
        if (!c) ctx.Fail("object \"" + path + "\" has no " + TypeOf<Target>().name);
        out = c;
      }
    });
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) ctx.Fail(std::string("expected an array, got ") + JsonKindName(j));
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx.Push("/" + std::to_string(i));
      ReadField(j[i], out[i], ctx);
    }
  } else {
    static_assert(sizeof(T) == 0, "no FieldTraits for this field type");
  }
}

template <class T>
template <class F>
TypeBuilder<T>& TypeBuilder<T>::Field(const char* name, F T::*member) {
  FieldDesc f;
  f.name = name;
  f.read = [member](Component& c, const json& j, LoadContext& ctx) {
    ReadField(j, static_cast<T&>(c).*member, ctx);
  };
  type.fields.push_back(std::move(f));
  return *this;
}

}  // namespace velmora
