/*
 * Parses content JSON and runs the registered checks over the assets folder. Kinds and single
 * files collect in one process-wide registry; CheckAll walks the registered folders, then the
 * single files, and turns a ContentError thrown by a check into one line of its report.
 * Registration has to come first, since CheckAll sees only what the registry holds when it runs.
 */
#include "engine/content/ContentFile.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {
struct Checks {
  std::map<std::string, ContentFile::Check> folders;  // sorted, so the report's order is stable
  std::map<std::string, ContentFile::Check> files;
};
// Built on first use, so a registration made while other sources' statics initialise finds the
// maps ready.
Checks& Registry() {
  static Checks checks;
  return checks;
}
}  // namespace

nlohmann::json ContentFile::Parse(std::string_view text, const std::string& file) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(file, "", std::string("bad JSON: ") + e.what());
  }
}

nlohmann::json ContentFile::Read(std::string_view relativePath) {
  return Parse(Resources::ReadAsset(relativePath), std::string(relativePath));
}

void ContentFile::AddKind(std::string folder, Check check) { Registry().folders[std::move(folder)] = std::move(check); }

void ContentFile::AddFile(std::string relativePath, Check check) {
  Registry().files[std::move(relativePath)] = std::move(check);
}

std::vector<std::string> ContentFile::CheckAll() {
  std::vector<std::string> errors;
  // Only ContentError is caught: one bad file costs one line and the rest still run, while any
  // other exception leaves CheckAll.
  auto run = [&](const Check& check, const std::string& rel) {
    try {
      check(rel);
    } catch (const ContentError& e) {
      errors.push_back(e.what());
    }
  };
  const fs::path& root = Resources::AssetsDir();
  for (auto& [folder, check] : Registry().folders) {
    std::vector<std::string> found;
    std::error_code ec;
    // With ec, a folder that does not exist ends the loop instead of throwing.
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".json")
        found.push_back(fs::relative(it->path(), root).generic_string());
    std::sort(found.begin(), found.end());
    for (auto& rel : found) run(check, rel);
  }
  for (auto& [rel, check] : Registry().files) run(check, rel);
  return errors;
}

}  // namespace velmora
