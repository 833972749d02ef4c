#pragma once
#include <vector>

#include "Sdf.h"

namespace painter {

// Coverage 0..1 per pixel: how much of each pixel a shape (or a text) covers.
class Mask {
 public:
  Mask() = default;
  Mask(int width, int height) : w(width), h(height), a(static_cast<size_t>(width * height), 0.0f) {}

  // Anti-aliased coverage of a shape given in design units (`unit` pixels each).
  static Mask FromShape(int width, int height, float unit, const Shape& shape);

  float At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[Index(x, y)]; }
  float& Ref(int x, int y) { return a[Index(x, y)]; }

  Mask& Union(const Mask& o);
  Mask& Subtract(const Mask& o);
  Mask& Intersect(const Mask& o);
  Mask& Scale(float f);
  // Grown by a disc of `radius` pixels (outlines around text).
  Mask Dilated(float radius) const;
  // Softened by a blur of about `radius` pixels (shadows, glows).
  Mask Blurred(float radius) const;
  Mask Shifted(int dx, int dy) const;

  int w = 0, h = 0;
  std::vector<float> a;

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y * w + x); }
};

}  // namespace painter
