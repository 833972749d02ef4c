/*
 * Decodes image files into RGBA memory and writes such memory out as PNG. A failed load leaves
 * `out` as it was, since it is filled only after decoding succeeds.
 */
#include "engine/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace velmora {

bool LoadPng(const std::string& path, ImageRgba& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The 4 makes stb convert to RGBA whatever the file holds, so the copy below takes w * h * 4
  // bytes.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = path + ": " + (why ? why : "cannot read the image");
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

bool WritePng(const std::string& path, const ImageRgba& image, std::string& error) {
  // stb is not told the buffer's length, so it must match here first: 2 x 3 pixels need 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = path + ": no image to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    error = path + ": cannot write the file";
    return false;
  }
  return true;
}

}  // namespace velmora
