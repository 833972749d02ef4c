#include "engine/ui/SpriteTextures.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>

#include "engine/render/GlRenderer.h"
#include "engine/ui/Sprite.h"

namespace velmora {

SpriteTextures::~SpriteTextures() {
  // The context may already be gone at exit; its textures went with it.
  if (!SDL_GL_GetCurrentContext()) return;
  for (auto& [_, tex] : textures_)
    if (tex) glDeleteTextures(1, &tex);
}

uint32_t SpriteTextures::Get(const SpriteAsset& sprite) {
  std::string key = sprite.file.string();
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(key.c_str(), &w, &h, &n, 4);
  GLuint tex = 0;
  if (pixels) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Phone-UI sprites are drawn smaller than painted on most screens: mipmaps keep them smooth.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Sliced middles are squeezed along one axis only; anisotropic filtering keeps the
    // other axis sharp instead of blurring the edge colour into the margin. Not on a
    // software rasteriser: llvmpipe filters so in software, and it cost an eighth of a
    // level's frame for the HUD alone, for a sharpness no one could see at the sizes the
    // game draws its sprites.
    static const bool anisotropic =
        (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) &&
        !GlRenderer::SoftwareRasteriser();
    if (anisotropic) {
      GLfloat most = 1;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(8.0f, most));
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(pixels);
  }
  textures_[key] = tex;
  return tex;
}

}  // namespace velmora
