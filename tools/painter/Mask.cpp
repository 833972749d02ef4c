/*
 * Turns signed distances into per-pixel coverage, then combines or reshapes that coverage. Union,
 * Subtract, Intersect and Scale change the mask in place and return it for chaining, while
 * Dilated, Blurred and Shifted leave it alone and return a new one. The combining methods walk
 * both arrays by the same index, so the two masks must have the same size.
 */
#include "Mask.h"

#include <algorithm>
#include <cmath>

namespace painter {

Mask Mask::FromShape(int width, int height, float unit, const Shape& shape) {
  Mask m(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      V2 p{(static_cast<float>(x) + 0.5f) / unit, (static_cast<float>(y) + 0.5f) / unit};
      // Distance times unit is in pixels, so an edge through the pixel's centre gives 0.5, and one
      // half a pixel away gives 0 or 1.
      m.Ref(x, y) = Clamp01(0.5f - shape(p) * unit);
    }
  return m;
}

Mask& Mask::Union(const Mask& o) {
  for (size_t i = 0; i < a.size(); ++i) a[i] = std::max(a[i], o.a[i]);
  return *this;
}

Mask& Mask::Subtract(const Mask& o) {
  // Multiplying keeps soft edges soft: 0.5 covered with 0.5 removed leaves 0.25.
  for (size_t i = 0; i < a.size(); ++i) a[i] *= 1 - o.a[i];
  return *this;
}

Mask& Mask::Intersect(const Mask& o) {
  for (size_t i = 0; i < a.size(); ++i) a[i] = std::min(a[i], o.a[i]);
  return *this;
}

Mask& Mask::Scale(float f) {
  for (float& v : a) v = Clamp01(v * f);
  return *this;
}

Mask Mask::Dilated(float radius) const {
  Mask out(w, h);
  int r = static_cast<int>(std::ceil(radius)) + 1;
  // Each neighbour counts fully inside the disc and fades over its last pixel.
  std::vector<std::pair<std::pair<int, int>, float>> taps;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      // With radius 2, a tap at distance 1 weighs 1, at 2 it weighs 0.5 and at 3 it drops out.
      float wgt = Clamp01(radius + 0.5f - d);
      if (wgt > 0) taps.push_back({{dx, dy}, wgt});
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float best = 0;
      for (auto& [d, wgt] : taps) best = std::max(best, At(x + d.first, y + d.second) * wgt);
      out.Ref(x, y) = best;
    }
  return out;
}

Mask Mask::Blurred(float radius) const {
  // Three box passes each way approximate a Gaussian.
  int r = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
  Mask cur = *this, tmp(w, h);
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      float sum = 0;
      for (int x = -r; x <= r; ++x) sum += cur.At(x, y);
      for (int x = 0; x < w; ++x) {
        tmp.Ref(x, y) = sum / static_cast<float>(2 * r + 1);
        // The window slides one pixel, adding the value that enters and dropping the one that
        // leaves, so a larger radius costs hardly more.
        sum += cur.At(x + r + 1, y) - cur.At(x - r, y);
      }
    }
    for (int x = 0; x < w; ++x) {
      float sum = 0;
      for (int y = -r; y <= r; ++y) sum += tmp.At(x, y);
      for (int y = 0; y < h; ++y) {
        cur.Ref(x, y) = sum / static_cast<float>(2 * r + 1);
        sum += tmp.At(x, y + r + 1) - tmp.At(x, y - r);
      }
    }
  }
  return cur;
}

Mask Mask::Shifted(int dx, int dy) const {
  Mask out(w, h);
  // Reading from x - dx moves the content right for a positive dx; what passes the border is lost
  // and the vacated pixels read 0.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.Ref(x, y) = At(x - dx, y - dy);
  return out;
}

}  // namespace painter
