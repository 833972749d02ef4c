/*
 * Holds the part of field reading that needs no templates: range-checked floats, fixed-length
 * float arrays, reference paths and the words error messages use for a JSON value's kind.
 * ReadFloats reads its elements through ReadNumber, which relies on FiniteFloat; FiniteFloat
 * reports by its result, while the other readers stop the load through ctx.Fail.
 */
#include "engine/content/FieldTraits.h"

#include <cmath>

namespace velmora {

const char* JsonKindName(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    default: return "something else";
  }
}

namespace detail {

bool FiniteFloat(const json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // Tested before the cast: 1e39 is finite as a double but past the float maximum of about 3.4e38,
  // so it is refused.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

float ReadNumber(const json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail(std::string("expected a number, got ") + JsonKindName(j));
  float v = 0;
  if (!FiniteFloat(j, v)) ctx.Fail("number out of the float range");
  return v;
}

void ReadFloats(const json& j, float* out, size_t n, LoadContext& ctx) {
  if (!j.is_array() || j.size() != n)
    ctx.Fail("expected an array of " + std::to_string(n) + " numbers, got " +
             (j.is_array() ? "an array of " + std::to_string(j.size()) : std::string(JsonKindName(j))));
  for (size_t i = 0; i < n; ++i) {
    // Lasts one pass, so a bad second element of "/position" is reported at "/position/1".
    auto scope = ctx.Push("/" + std::to_string(i));
    out[i] = ReadNumber(j[i], ctx);
  }
}

std::string ReadRefPath(const json& j, LoadContext& ctx) {
  if (j.is_null()) return {};
  if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
    std::string p = j["ref"].get<std::string>();
    // An empty string is refused because an empty result already stands for null.
    if (p.empty()) ctx.Fail("empty reference");
    return p;
  }
  ctx.Fail(std::string("expected a reference {\"ref\": \"/Path\"} or null, got ") + JsonKindName(j));
}

}  // namespace detail
}  // namespace velmora
