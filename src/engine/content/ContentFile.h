#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The one way content files are read, shared by every loader and by `--check-content`, so
// the checker passes exactly what the game loads:
// - `Parse` turns whatever the JSON library refuses (bad syntax, a number too large for a
//   double, bad UTF-8) into a ContentError naming the file;
// - `Read` does the same for a file under assets/, whose path must stay inside it.
// A new kind of file (its folder under assets/ and the check its loader runs) joins the
// checker with `AddKind`; the check throws ContentError as the loader does.
class ContentFile {
 public:
  static nlohmann::json Parse(std::string_view text, const std::string& file);
  static nlohmann::json Read(std::string_view relativePath);

  using Check = std::function<void(const std::string& relativePath)>;
  // Every "*.json" below assets/<folder>/ is checked with `check`. A later kind for the same
  // folder replaces the earlier one.
  static void AddKind(std::string folder, Check check);
  // One file, "services.json".
  static void AddFile(std::string relativePath, Check check);
  // Runs every check over the assets folder; one line per fault, empty when clean.
  static std::vector<std::string> CheckAll();
};

}  // namespace velmora
