/*
 * Checks the shape of JSON values from one content file and stops at the first mismatch. The
 * readers test a value's kind before converting it, and a failure leaves through Fail as a
 * ContentError with the file and the path the caller passed in. Object, Required and Array return
 * references into the caller's document, so it must outlive them.
 */
#include "engine/content/JsonReader.h"

#include <cmath>

#include "engine/content/ContentFile.h"
#include "engine/content/FieldTraits.h"

namespace velmora {

void JsonReader::Fail(const std::string& path, const std::string& reason) const {
  throw ContentError(file, path, reason);
}

void JsonReader::Keys(const json& obj, const std::string& path, std::initializer_list<const char*> allowed) const {
  for (auto& [key, _] : obj.items()) {
    bool known = false;
    for (const char* a : allowed) known = known || key == a;
    // The path gets the escaped key and the reason the plain one: "a/b" under "/steps" is reported
    // at "/steps/a~1b".
    if (!known) Fail(path + ContentError::PointerToken(key), "unknown key \"" + key + "\"");
  }
}

const json& JsonReader::Object(const json& j, const std::string& path, const char* what) const {
  if (!j.is_object()) Fail(path, std::string("expected ") + what + ", got " + JsonKindName(j));
  return j;
}

// Pass obj through Object first: any other kind contains no keys and would be reported as missing
// this one. The error path is that of the object, and a key holding null counts as present.
const json& JsonReader::Required(const json& obj, const char* key, const std::string& path) const {
  if (!obj.contains(key)) Fail(path, std::string("missing \"") + key + "\"");
  return obj[key];
}

const json& JsonReader::Array(const json& j, const std::string& path) const {
  if (!j.is_array()) Fail(path, std::string("expected an array, got ") + JsonKindName(j));
  return j;
}

std::string JsonReader::String(const json& j, const std::string& path) const {
  if (!j.is_string()) Fail(path, std::string("expected a string, got ") + JsonKindName(j));
  return j.get<std::string>();
}

float JsonReader::Number(const json& j, const std::string& path) const {
  if (!j.is_number()) Fail(path, std::string("expected a number, got ") + JsonKindName(j));
  float v = 0;
  if (!detail::FiniteFloat(j, v)) Fail(path, "expected a finite number");
  return v;
}

bool JsonReader::Bool(const json& j, const std::string& path) const {
  if (!j.is_boolean()) Fail(path, std::string("expected a bool, got ") + JsonKindName(j));
  return j.get<bool>();
}

Vector3 JsonReader::Vector(const json& j, const std::string& path) const {
  if (!j.is_array() || j.size() != 3) Fail(path, std::string("expected an array of 3 numbers, got ") + JsonKindName(j));
  // Braces evaluate left to right, so of several bad components the lowest index is reported.
  return {Number(j[0], path + "/0"), Number(j[1], path + "/1"), Number(j[2], path + "/2")};
}

json JsonReader::Parse(std::string_view text) const {
  return ContentFile::Parse(text, file);
}

}  // namespace velmora
