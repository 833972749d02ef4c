#pragma once
#include <epoxy/gl.h>
#include <string>
#include <unordered_map>

namespace velmora {

class Log;

// GL textures of sprites by resource path, loaded on first use and kept for the run.
// Textures repeat, so scaled and scrolling texture coordinates tile.
class TextureCache {
 public:
  explicit TextureCache(Log& log) : log_(log) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;

  // The texture of a sprite ("Env/bricks"), or 0 when it cannot be loaded (warned once).
  GLuint Get(const std::string& spritePath);

 private:
  Log& log_;
  std::unordered_map<std::string, GLuint> textures_;  // 0 remembers a failure
};

}  // namespace velmora
