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

  // A file under assets/ ("prefabs/zombie.json"); nullopt when it does not exist.
  static std::optional<std::filesystem::path> Asset(std::string_view relative);
  // The text of a file under assets/; a ContentError naming it when it cannot be read.
  static std::string ReadAsset(std::string_view relative);
  // A generated audio clip or sprite by resource path; nullopt when missing.
  static std::optional<std::filesystem::path> AudioClip(std::string_view resourcePath);
  static std::optional<std::filesystem::path> Sprite(std::string_view resourcePath);
};

}  // namespace velmora
