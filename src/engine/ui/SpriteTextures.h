#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace velmora {

struct SpriteAsset;

// GL textures of the sprites that have been drawn, made on first use (the painter runs with
// the window's GL context current). Windowed only.
class SpriteTextures {
 public:
  SpriteTextures() = default;
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The texture name, or 0 when the file cannot be read (logged once by the caller).
  uint32_t Get(const SpriteAsset& sprite);

 private:
  std::map<std::string, uint32_t> textures_;  // by file path
};

}  // namespace velmora
