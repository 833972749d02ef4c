#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace velmora {

class LoadContext;

// A generated PNG sprite ("UI/crosshair"), shared by every image that shows it. Only its
// size and slicing border are read up front; the pixels go to the GPU when it is first drawn.
struct SpriteAsset {
  std::string resourcePath;     // "UI/crosshair"
  std::filesystem::path file;   // <generated>/sprites/UI/crosshair.png
  int width = 0, height = 0;    // pixels
  // Sliced drawing keeps this many pixels at each edge unscaled: left, bottom, right, top.
  // Read from "<name>.json" beside the PNG ({"border": [l, b, r, t]}) when there is one.
  std::array<float, 4> border{0, 0, 0, 0};
};

// A content field naming a sprite by resource path: "sprite": "UI/heart". A path that has
// no generated PNG is a content error.
struct Sprite {
  std::shared_ptr<const SpriteAsset> asset;

  explicit operator bool() const { return asset != nullptr; }
  bool operator==(const Sprite& o) const { return asset == o.asset; }

  // Loads (once) and caches; an empty Sprite when the resource does not exist or is not a PNG.
  static Sprite Load(const std::string& resourcePath);
};

template <class T>
struct FieldTraits;
template <>
struct FieldTraits<Sprite> {
  static void Read(const nlohmann::json& j, Sprite& out, LoadContext& ctx);
};

}  // namespace velmora
