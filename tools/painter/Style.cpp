/*
 * Paints a round button from back to front, with sizes given as fractions of the radius so that it
 * scales whole. The white disc shows as a rim because the face stops at 0.9 of the radius.
 */
#include "Style.h"

namespace painter {

void RoundButtonBody(Raster& r, V2 c, float radius, Rgba top, Rgba bottom) {
  using namespace sdf;
  r.Shadow(Circle(c, radius), {0, radius * 0.06f}, radius * 0.08f, Hex(0x000000, 0.45f));
  r.Fill(Circle(c, radius), Solid(Hex(0xffffff, 0.92f)));
  r.Fill(Circle(c, radius * 0.9f), Vertical(c.y - radius, top, c.y + radius, bottom));
  // A darker inner edge gives the face depth.
  r.Fill(Ring(c, radius * 0.86f, radius * 0.06f), Solid(Hex(0x000000, 0.18f)));
  // Clipping to 0.84 of the radius keeps the highlight on the face, clear of the rim.
  Shape gloss = Intersect(Ellipse({c.x, c.y - radius * 0.42f}, {radius * 0.62f, radius * 0.34f}),
                          Circle(c, radius * 0.84f));
  r.Fill(gloss, Vertical(c.y - radius * 0.8f, Hex(0xffffff, 0.42f), c.y - radius * 0.1f, Hex(0xffffff, 0.0f)));
}

}  // namespace painter
