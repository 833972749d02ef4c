#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/math/Vector3.h"

namespace velmora {

// Typed reads from one JSON content file that stop with a ContentError naming the file, the
// JSON path and the reason. For asset formats (sequences, ...) read outside the scene loader.
class JsonReader {
 public:
  explicit JsonReader(std::string file) : file(std::move(file)) {}

  std::string file;  // as content names it, "sequences/mutant_arrival.json"

  [[noreturn]] void Fail(const std::string& path, const std::string& reason) const;
  // Every key of `obj` must be one of `allowed`.
  void Keys(const nlohmann::json& obj, const std::string& path, std::initializer_list<const char*> allowed) const;
  const nlohmann::json& Object(const nlohmann::json& j, const std::string& path, const char* what) const;
  const nlohmann::json& Required(const nlohmann::json& obj, const char* key, const std::string& path) const;
  const nlohmann::json& Array(const nlohmann::json& j, const std::string& path) const;
  std::string String(const nlohmann::json& j, const std::string& path) const;
  float Number(const nlohmann::json& j, const std::string& path) const;  // finite
  bool Bool(const nlohmann::json& j, const std::string& path) const;
  Vector3 Vector(const nlohmann::json& j, const std::string& path) const;
  // Parses the text of the whole file; bad JSON is a ContentError at "/".
  nlohmann::json Parse(std::string_view text) const;
};

}  // namespace velmora
