#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace velmora {

class GameObject;

// The argument kinds a named operation may take.
enum class ArgKind : uint8_t { None, Int, Float, Bool, String, Object };

// One argument of a named message, a call by name or a UI binding.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string, GameObject*>;

inline ArgKind KindOf(const MessageArg& a) { return static_cast<ArgKind>(a.index()); }
const char* ArgKindName(ArgKind k);

}  // namespace velmora
