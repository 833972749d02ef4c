#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Where content lives. Authored files (scenes, prefabs, animators) sit under assets/;
// generated sounds and sprites under the build's generated/ folder:
//   audio clip "SFX/door_open"  -> <generated>/audio/SFX/door_open.wav
//   sprite     "UI/crosshair"   -> <generated>/sprites/UI/crosshair.png
class Resources {
 public:
  // The assets/ folder and the generated/ folder, found from the environment
  // (VELMORA_ASSETS_DIR, VELMORA_GENERATED_DIR), then beside the executable, then the
  // build-time defaults.
  static const std::filesystem::path& AssetsDir();
  static const std::filesystem::path& GeneratedDir();
  static void SetAssetsDir(std::filesystem::path dir);
  static void SetGeneratedDir(std::filesystem::path dir);
  // The content folder `leaf` ("assets", "generated") for a program in `exeDir`: the installed
  // layout's share/velmora/<leaf> first, then <leaf> beside the program or above it. `marker`
  // is a folder the content always has ("scenes", "audio"), so that a build folder that
  // happens to share the name is not taken for it.
  static std::optional<std::filesystem::path> FindBesideProgram(const std::filesystem::path& exeDir, const char* leaf,
                                                               const char* marker);

  // Content names files by relative paths that stay inside their folder: no absolute path,
  // no "..", no NUL. The full path, or nullopt with the reason in `why` (which names no
  // machine path).
  static std::optional<std::filesystem::path> Confined(const std::filesystem::path& root, std::string_view relative,
                                                       std::string* why = nullptr);
  // A file under assets/ ("prefabs/zombie.json"); nullopt when it does not exist or the
  // path would leave assets/.
  static std::optional<std::filesystem::path> Asset(std::string_view relative);
  // The text of a file under assets/; a ContentError naming it when it cannot be read
  // (reason "cannot open the file") or when its path leaves assets/.
  static std::string ReadAsset(std::string_view relative);
  // A generated audio clip or sprite by resource path; nullopt when missing or outside.
  static std::optional<std::filesystem::path> AudioClip(std::string_view resourcePath);
  static std::optional<std::filesystem::path> Sprite(std::string_view resourcePath);
};

}  // namespace velmora
