/*
 * Finds the two content folders and turns the relative names used in content into full paths or
 * file text. Each folder sits in a function-local static that is searched for on first use and can
 * be replaced through its setter. A lookup joins the name to the current folder through Confined,
 * then checks that a regular file is there. The path lookups answer a refused name and a missing
 * file alike with nullopt, while ReadAsset throws and tells the two apart in its message.
 */
#include "engine/content/Resources.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/content/ContentError.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {
fs::path ExecutableDir() {
  char buf[4096];
  // readlink adds no terminating zero, so one byte of the buffer is held back for it. On failure
  // the empty path makes FindBesideProgram return nullopt.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = 0;
  return fs::path(buf).parent_path();
}

fs::path FindDir(const char* envName, const char* leaf, const char* marker, const char* buildDefault) {
  // A non-empty variable is taken as it stands, without looking for the marker; one set to nothing
  // counts as unset.
  if (const char* env = std::getenv(envName); env && *env) return env;
  if (auto found = Resources::FindBesideProgram(ExecutableDir(), leaf, marker)) return *found;
  return buildDefault;
}
// Returns a reference so that the setter can overwrite the folder. A setter called first still
// triggers the search, and its value then replaces the result.
fs::path& AssetsSlot() {
  static fs::path dir = FindDir("VELMORA_ASSETS_DIR", "assets", "scenes", VELMORA_DEFAULT_ASSETS_DIR);
  return dir;
}
fs::path& GeneratedSlot() {
  static fs::path dir = FindDir("VELMORA_GENERATED_DIR", "generated", "audio", VELMORA_DEFAULT_GENERATED_DIR);
  return dir;
}

std::optional<fs::path> Existing(fs::path p) {
  std::error_code ec;
  if (fs::is_regular_file(p, ec)) return p;
  return std::nullopt;
}
}  // namespace

std::optional<fs::path> Resources::FindBesideProgram(const fs::path& exeDir, const char* leaf, const char* marker) {
  std::error_code ec;
  if (exeDir.empty()) return std::nullopt;
  // Installed: bin/velmora and share/velmora/<leaf>, under whatever prefix.
  fs::path installed = (exeDir / VELMORA_CONTENT_FROM_BIN / leaf).lexically_normal();
  if (fs::is_directory(installed / marker, ec)) return installed;
  // A copied build keeps its content beside the executable, or a few levels up.
  for (fs::path p = exeDir; !p.empty(); p = p.parent_path()) {
    if (fs::is_directory(p / leaf / marker, ec)) return p / leaf;
    // The root folder is its own parent, so without this the climb from an absolute path would not
    // end.
    if (p == p.parent_path()) break;
  }
  return std::nullopt;
}

const fs::path& Resources::AssetsDir() { return AssetsSlot(); }
const fs::path& Resources::GeneratedDir() { return GeneratedSlot(); }
void Resources::SetAssetsDir(fs::path dir) { AssetsSlot() = std::move(dir); }
void Resources::SetGeneratedDir(fs::path dir) { GeneratedSlot() = std::move(dir); }

std::optional<fs::path> Resources::Confined(const fs::path& root, std::string_view relative, std::string* why) {
  auto refuse = [why](const char* reason) -> std::optional<fs::path> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (relative.empty()) return refuse("an empty path");
  if (relative.find('\0') != std::string_view::npos) return refuse("a path with a NUL character");
  fs::path rel(relative);
  if (rel.has_root_path()) return refuse("an absolute path (content names files relative to its folder)");
  for (const fs::path& part : rel)
    if (part == "..") return refuse("a path that climbs out with \"..\"");
  // Links inside the folder are the business of whoever laid it out (a test's scratch
  // folder, an install); what content writes cannot climb past it.
  fs::path full = (root / rel).lexically_normal();
  return full;
}

std::optional<fs::path> Resources::Asset(std::string_view relative) {
  auto full = Confined(AssetsDir(), relative);
  return full ? Existing(*full) : std::nullopt;
}

std::optional<fs::path> Resources::AudioClip(std::string_view resourcePath) {
  // The extension is appended to the text, so a name with a dot keeps it: "SFX/door.open" becomes
  // "SFX/door.open.wav".
  auto full = Confined(GeneratedDir() / "audio", std::string(resourcePath) + ".wav");
  return full ? Existing(*full) : std::nullopt;
}

std::optional<fs::path> Resources::Sprite(std::string_view resourcePath) {
  auto full = Confined(GeneratedDir() / "sprites", std::string(resourcePath) + ".png");
  return full ? Existing(*full) : std::nullopt;
}

std::string Resources::ReadAsset(std::string_view relative) {
  std::string why;
  auto full = Confined(AssetsDir(), relative, &why);
  if (!full) throw ContentError(std::string(relative), "", "not a file of the assets folder: " + why);
  std::ifstream in;
  // A folder of that name leaves the stream closed and so gets the same error as a missing file.
  if (Existing(*full)) in.open(*full);
  if (!in.is_open()) throw ContentError(std::string(relative), "", "cannot open the file");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace velmora
