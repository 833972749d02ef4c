#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// An 8-bit RGBA image, rows from the top.
struct ImageRgba {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4
};

// PNG files through stb. Both return false and fill `error` with the path and the reason.
bool LoadPng(const std::string& path, ImageRgba& out, std::string& error);
bool WritePng(const std::string& path, const ImageRgba& image, std::string& error);

}  // namespace velmora
