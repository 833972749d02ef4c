/*
 * Turns an Image and its rectangle into textured triangles. Build narrows the rectangle to the
 * sprite's shape where asked, then passes it to the builder for the image's type, which appends to
 * one shared list through Quad or, for a partial radial fill, as a fan. Positions have y up while
 * v runs down, so each builder flips the texture vertically.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"

namespace velmora {

namespace {

// The bottom edge gets v 1 and the top edge v 0; a side of zero length gives 0 instead of a
// division by zero.
UiVertex At(const Rect& r, Vector2 p) {
  float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
  float v = r.height != 0 ? 1 - (p.y - r.y) / r.height : 0;
  return {p, {u, v}};
}

// A quad with an explicit texture window [u0, u1] x [v0 (top), v1 (bottom)].
void Quad(std::vector<UiVertex>& out, Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi) {
  // Pieces without area are dropped here, so a sliced sprite with a zero border needs no special
  // case.
  if (hi.x - lo.x <= 0 || hi.y - lo.y <= 0) return;
  UiVertex bl{lo, {uvLo.x, uvHi.y}}, br{{hi.x, lo.y}, {uvHi.x, uvHi.y}};
  UiVertex tr{hi, {uvHi.x, uvLo.y}}, tl{{lo.x, hi.y}, {uvLo.x, uvLo.y}};
  out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

void Simple(std::vector<UiVertex>& out, const Rect& r) { Quad(out, r.min(), r.max(), {0, 0}, {1, 1}); }

void Sliced(std::vector<UiVertex>& out, const Image& img, const Rect& r) {
  const SpriteAsset* s = img.sprite.asset.get();
  if (!s || s->width <= 0 || s->height <= 0) return Simple(out, r);
  // The border is stored as left, bottom, right, top. Left and right borders of 30 in a rectangle
  // 40 wide are scaled by 2/3 to 20 each, which leaves no middle column.
  float l = s->border[0], b = s->border[1], rt = s->border[2], t = s->border[3];
  // Borders shrink together when the rectangle is smaller than they are.
  float sx = l + rt > r.width && l + rt > 0 ? r.width / (l + rt) : 1;
  float sy = b + t > r.height && b + t > 0 ? r.height / (b + t) : 1;
  float xs[4] = {r.x, r.x + l * sx, r.x + r.width - rt * sx, r.x + r.width};
  float ys[4] = {r.y, r.y + b * sy, r.y + r.height - t * sy, r.y + r.height};
  // The texture cuts use the unscaled border, so a shrunken border still shows its whole strip of
  // the sprite.
  float us[4] = {0, l / s->width, 1 - rt / s->width, 1};
  float vs[4] = {1, 1 - b / s->height, t / s->height, 0};  // bottom to top, v runs down
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      Quad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]});
}

// Where the ray from the centre at `angle` leaves the rectangle.
Vector2 BoundaryPoint(const Rect& r, float angle) {
  Vector2 c = r.center();
  float dx = std::cos(angle), dy = std::sin(angle);
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // tx and ty are the distances along the ray to the vertical and horizontal edges, and the nearer
  // one is the exit. A ray almost parallel to an edge pair gets a huge distance, so the other pair
  // decides and nothing divides by zero.
  float tx = std::fabs(dx) > 1e-7f ? hw / std::fabs(dx) : 1e30f;
  float ty = std::fabs(dy) > 1e-7f ? hh / std::fabs(dy) : 1e30f;
  float t = std::min(tx, ty);
  Vector2 p{c.x + dx * t, c.y + dy * t};
  // Land exactly on the edge despite rounding.
  p.x = std::clamp(p.x, r.x, r.x + r.width);
  p.y = std::clamp(p.y, r.y, r.y + r.height);
  return p;
}

void Radial(std::vector<UiVertex>& out, const Rect& r, int origin, float amount, bool clockwise) {
  constexpr float kTau = 2 * Mathf::PI;
  // Angles run counter-clockwise from the right, so a clockwise sweep is negative.
  static const float kStart[4] = {-Mathf::PI / 2, 0, Mathf::PI / 2, Mathf::PI};  // bottom, right, top, left
  float start = kStart[std::clamp(origin, 0, 3)];
  float sweep = amount * kTau * (clockwise ? -1.0f : 1.0f);
  // The fan needs a vertex wherever the boundary turns a corner inside the sweep.
  std::vector<float> steps{0, std::fabs(sweep)};
  float corners[4] = {std::atan2(r.height, r.width), std::atan2(r.height, -r.width),
                      std::atan2(-r.height, -r.width), std::atan2(-r.height, r.width)};
  for (float c : corners) {
    float rel = clockwise ? start - c : c - start;  // distance along the sweep direction
    // fmod keeps the sign of its argument, so the second pass brings the result into 0 up to a
    // full turn. Clockwise from the bottom of a square, the top right corner gives -90 - 45 = -135
    // degrees, which becomes 225.
    rel = std::fmod(std::fmod(rel, kTau) + kTau, kTau);
    if (rel > 0 && rel < std::fabs(sweep)) steps.push_back(rel);
  }
  // Neighbouring steps bound one triangle, so they must be in order: a clockwise quarter of a
  // square from the top has steps 0, 45 and 90 degrees and gives two triangles.
  std::sort(steps.begin(), steps.end());
  UiVertex centre = At(r, r.center());
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    float a0 = start + (clockwise ? -steps[i] : steps[i]);
    float a1 = start + (clockwise ? -steps[i + 1] : steps[i + 1]);
    out.insert(out.end(), {centre, At(r, BoundaryPoint(r, a0)), At(r, BoundaryPoint(r, a1))});
  }
}

void Filled(std::vector<UiVertex>& out, const Image& img, const Rect& r) {
  float f = Mathf::Clamp01(img.fillAmount);
  if (f <= 0) return;
  if (f >= 1) return Simple(out, r);
  switch (img.fillMethod) {
    case Image::FILL_METHOD::horizontal:
      // Position and texture are cut alike, so the sprite is revealed and not squeezed: 0.25 from
      // the right of a 200 wide rectangle covers x 150 to 200 with u 0.75 to 1.
      if (img.fillOrigin == 1)
        Quad(out, {r.x + r.width * (1 - f), r.y}, r.max(), {1 - f, 0}, {1, 1});
      else
        Quad(out, r.min(), {r.x + r.width * f, r.y + r.height}, {0, 0}, {f, 1});
      return;
    case Image::FILL_METHOD::vertical:
      // As v runs down, a quarter from the top shows v 0 to 0.25 and a quarter from the bottom v
      // 0.75 to 1.
      if (img.fillOrigin == 1)
        Quad(out, {r.x, r.y + r.height * (1 - f)}, r.max(), {0, 0}, {1, f});
      else
        Quad(out, r.min(), {r.x + r.width, r.y + r.height * f}, {0, 1 - f}, {1, 1});
      return;
    case Image::FILL_METHOD::radial360:
      return Radial(out, r, img.fillOrigin, f, img.fillClockwise);
  }
}

}  // namespace

Rect ImageGeometry::FitAspect(const Rect& r, float w, float h) {
  if (w <= 0 || h <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteAspect = w / h, rectAspect = r.width / r.height;
  // A sprite wider in shape than the rectangle keeps the full width: 200 by 100 in a 100 by 100
  // rectangle becomes 100 by 50, moved up 25 to the middle.
  if (spriteAspect > rectAspect) {
    float nh = r.width / spriteAspect;
    return {r.x, r.y + (r.height - nh) * 0.5f, r.width, nh};
  }
  float nw = r.height * spriteAspect;
  return {r.x + (r.width - nw) * 0.5f, r.y, nw, r.height};
}

std::vector<UiVertex> ImageGeometry::Build(const Image& image, const Rect& rect) {
  std::vector<UiVertex> out;
  if (rect.width <= 0 || rect.height <= 0) return out;
  Rect r = rect;
  const SpriteAsset* s = image.sprite.asset.get();
  if (image.preserveAspect && s && image.imageType != Image::TYPE::sliced) r = FitAspect(rect, s->width, s->height);
  switch (image.imageType) {
    case Image::TYPE::simple: Simple(out, r); break;
    case Image::TYPE::sliced: Sliced(out, image, r); break;
    case Image::TYPE::filled: Filled(out, image, r); break;
  }
  return out;
}

}  // namespace velmora
