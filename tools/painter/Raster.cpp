/*
 * Paints one sprite by layering colours through coverage masks and exports the result as 8-bit
 * RGBA. Shapes become masks first, and shadows are shifted, blurred masks that end in the same
 * Fill, so call order decides what lies on top. Pixels stay premultiplied while painting; PixelAt
 * and ToRgba8 divide the alpha back out.
 */
#include "Raster.h"

#include <stb_image_write.h>

#include <cmath>

namespace painter {

Raster::Raster(int width, int height, float unit)
    : w_(width), h_(height), unit_(unit), px_(static_cast<size_t>(width * height * 4), 0.0f) {}

void Raster::Fill(const Mask& mask, const Paint& paint, float opacity) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float cov = mask.At(x, y) * opacity;
      if (cov <= 0) continue;
      // Paint is sampled at the pixel's centre in design units, the same point Mask::FromShape
      // uses, so gradients and shapes line up.
      Rgba c = paint({(static_cast<float>(x) + 0.5f) / unit_, (static_cast<float>(y) + 0.5f) / unit_});
      float a = Clamp01(c.a * cov);
      float* p = &px_[static_cast<size_t>((y * w_ + x) * 4)];
      // Source-over on premultiplied values: white at a = 0.5 over opaque black gives 0.5 grey,
      // and alpha stays 0.5 + 1 * 0.5 = 1.
      p[0] = c.r * a + p[0] * (1 - a);
      p[1] = c.g * a + p[1] * (1 - a);
      p[2] = c.b * a + p[2] * (1 - a);
      p[3] = a + p[3] * (1 - a);
    }
}

void Raster::Shadow(const Shape& shape, V2 offset, float blur, Rgba color) { Shadow(Coverage(shape), offset, blur, color); }

void Raster::Shadow(const Mask& mask, V2 offset, float blur, Rgba color) {
  // Offsets are scaled to pixels and rounded to whole ones, so an offset of 3 at 0.5 pixels per
  // unit moves the shadow 2 pixels.
  Mask m = mask.Shifted(static_cast<int>(std::lround(offset.x * unit_)), static_cast<int>(std::lround(offset.y * unit_)));
  if (blur > 0) m = m.Blurred(blur * unit_);
  Fill(m, Solid(color));
}

void Raster::Cut(const Mask& mask) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float keep = 1 - mask.At(x, y);
      float* p = &px_[static_cast<size_t>((y * w_ + x) * 4)];
      // Scaling all four channels alike keeps them premultiplied, so a half-cut pixel loses
      // opacity but keeps its straight colour.
      for (int i = 0; i < 4; ++i) p[i] *= keep;
    }
}

Rgba Raster::PixelAt(int x, int y) const {
  const float* p = &px_[static_cast<size_t>((y * w_ + x) * 4)];
  // An empty pixel has no colour to recover, and this avoids dividing by zero. The caller must
  // pass coordinates inside the sprite.
  if (p[3] <= 0) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<unsigned char> Raster::ToRgba8() const {
  size_t n = static_cast<size_t>(w_ * h_);
  std::vector<float> rgb(n * 3, 0.0f);
  std::vector<unsigned char> alpha8(n), known(n, 0);
  for (size_t i = 0; i < n; ++i) {
    float a = px_[i * 4 + 3];
    alpha8[i] = static_cast<unsigned char>(std::lround(Clamp01(a) * 255.0f));
    // The rounded alpha decides, so a pixel too faint to store counts as empty and gets its colour
    // from its neighbours.
    if (alpha8[i] > 0) {
      for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = Clamp01(px_[i * 4 + c] / a);
      known[i] = 1;
    }
  }
  // Bleed edge colours outwards a few pixels (then the rest takes the average colour).
  for (int pass = 0; pass < 8; ++pass) {
    // Each pass reads the old arrays and writes copies, so colour spreads exactly one pixel per
    // pass whatever the scan order.
    std::vector<unsigned char> next = known;
    std::vector<float> nextRgb = rgb;
    bool grew = false;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        size_t i = static_cast<size_t>(y * w_ + x);
        if (known[i]) continue;
        float sum[3] = {0, 0, 0};
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
            size_t j = static_cast<size_t>(ny * w_ + nx);
            if (!known[j]) continue;
            for (int c = 0; c < 3; ++c) sum[c] += rgb[j * 3 + c];
            ++count;
          }
        if (count) {
          for (int c = 0; c < 3; ++c) nextRgb[i * 3 + c] = sum[c] / static_cast<float>(count);
          next[i] = 1;
          grew = true;
        }
      }
    known.swap(next);
    rgb.swap(nextRgb);
    // Nothing new was reached, because every pixel is known or none is.
    if (!grew) break;
  }
  std::vector<unsigned char> out(n * 4);
  for (size_t i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) out[i * 4 + c] = static_cast<unsigned char>(std::lround(rgb[i * 3 + c] * 255.0f));
    out[i * 4 + 3] = alpha8[i];
  }
  return out;
}

bool Raster::WritePng(const std::string& path) const {
  std::vector<unsigned char> data = ToRgba8();
  // The stride is w_ * 4 because rows are tightly packed. The result is false when the file cannot
  // be written.
  return stbi_write_png(path.c_str(), w_, h_, 4, data.data(), w_ * 4) != 0;
}

}  // namespace painter
