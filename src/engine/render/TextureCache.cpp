/*
 * Turns a sprite path into a GL texture on the first request and answers later ones from a map, so
 * a missing or unreadable image costs one attempt. Loading and the final deletion both call GL, so
 * the context must be current for each.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

namespace velmora {

TextureCache::~TextureCache() {
  for (auto& [path, id] : textures_)
    if (id) glDeleteTextures(1, &id);
}

GLuint TextureCache::Get(const std::string& spritePath) {
  auto it = textures_.find(spritePath);
  if (it != textures_.end()) return it->second;
  // The entry exists with id 0 from here on; each return below leaves its result in it.
  GLuint& id = textures_[spritePath];
  auto file = Resources::Sprite(spritePath);
  if (!file) {
    log_.Warning("MeshRenderer: no sprite \"" + spritePath + "\"; drawing without a texture");
    return id = 0;
  }
  ImageRgba image;
  std::string error;
  if (!LoadPng(file->string(), image, error)) {
    log_.Warning("MeshRenderer: " + error);
    return id = 0;
  }
  // Texture coordinates start at the bottom; image rows start at the top.
  std::vector<uint8_t> flipped(image.pixels.size());
  const size_t row = static_cast<size_t>(image.width) * 4;
  // With a height of 4, image row 0 lands in row 3 and row 3 in row 0.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(&image.pixels[static_cast<size_t>(y) * row], row,
                &flipped[static_cast<size_t>(image.height - 1 - y) * row]);
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // The minifying filter below reads mipmaps; without a full chain the texture would be incomplete
  // and sample as black.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return id;
}

}  // namespace velmora
