#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace velmora {

class Image;

// One corner of a triangle: a position in the element's frame and a texture coordinate
// (u right, v down, as the PNG's rows run).
struct UiVertex {
  Vector2 position;
  Vector2 uv;
};

// The triangles that draw an Image into its rectangle: simple, sliced (nine pieces, borders
// unscaled) or filled (horizontal, vertical or radial360 from fillOrigin, fillAmount of it).
class ImageGeometry {
 public:
  // Triangles as consecutive vertex triples; empty when nothing shows (fill 0, empty rect).
  static std::vector<UiVertex> Build(const Image& image, const Rect& rect);
  // The part of `rect` that a sprite of this size covers with preserveAspect.
  static Rect FitAspect(const Rect& rect, float spriteWidth, float spriteHeight);
};

}  // namespace velmora
