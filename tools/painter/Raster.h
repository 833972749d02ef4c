#pragma once
#include <string>
#include <vector>

#include "Color.h"
#include "Mask.h"

namespace painter {

// One sprite being painted: premultiplied colour per pixel, and the design space its
// recipe draws in (`unit` pixels per design unit, so a recipe works at any size).
class Raster {
 public:
  Raster(int width, int height, float unit);

  int width() const { return w_; }
  int height() const { return h_; }
  float unit() const { return unit_; }
  // The design-space size of the sprite.
  V2 size() const { return {static_cast<float>(w_) / unit_, static_cast<float>(h_) / unit_}; }

  Mask Coverage(const Shape& shape) const { return Mask::FromShape(w_, h_, unit_, shape); }
  // Composites `paint` through the mask, over what is there.
  void Fill(const Mask& mask, const Paint& paint, float opacity = 1);
  void Fill(const Shape& shape, const Paint& paint, float opacity = 1) { Fill(Coverage(shape), paint, opacity); }
  // A soft shadow of a shape: blurred by `blur` and moved by `offset`, both in design units.
  void Shadow(const Shape& shape, V2 offset, float blur, Rgba color);
  void Shadow(const Mask& mask, V2 offset, float blur, Rgba color);
  // Removes what the mask covers (holes through everything painted so far).
  void Cut(const Mask& mask);
  void Cut(const Shape& shape) { Cut(Coverage(shape)); }

  // Straight-alpha RGBA8, rows from the top. Fully transparent pixels take the colour of
  // the nearest painted ones, so texture filtering draws no dark fringe round the edges.
  std::vector<unsigned char> ToRgba8() const;
  bool WritePng(const std::string& path) const;
  // The straight colour at a pixel (tests, contact sheets).
  Rgba PixelAt(int x, int y) const;

 private:
  int w_, h_;
  float unit_;
  std::vector<float> px_;  // premultiplied r, g, b, a
};

}  // namespace painter
