// Menus: the rounded panel, button backgrounds (sliced), slider parts, the logo and the
// difficulty badges in English and Spanish.
#include <cmath>

#include "SpriteBook.h"
#include "Style.h"
#include "TextMask.h"

namespace painter {

using namespace sdf;
using namespace palette;

namespace {

// The body stops 2 units short of the sprite's sides. The edge stroke is 3.5 wide and centred 2
// units inside the body, so it covers 0.25 to 3.75 units inward and never spills past the panel.
void Panel(Raster& r) {
  V2 size = r.size();
  Shape body = Box(size * 0.5f, size * 0.5f - V2(2, 2), 30);
  r.Fill(body, Vertical(0, kPanelTop, size.y, kPanelBottom));
  r.Fill(Outline(Grow(body, -2), 3.5f), Solid(kPanelEdge));
  // A faint light line inside the top edge.
  r.Fill(Intersect(Outline(Grow(body, -7), 2), Box({size.x / 2, 14}, {size.x, 12})), Solid(Hex(0xffffff, 0.12f)));
}

// A raised button face over a darker lip, for sliced stretching.
void RaisedButton(Raster& r, Rgba top, Rgba bottom, Rgba lip) {
  V2 size = r.size();
  Shape base = Box({size.x / 2, size.y / 2 + 2}, size * 0.5f - V2(4, 6), 30);
  // At 128 units high the base spans y 8 to 124 and the face y 4 to 118, which leaves 6 units of
  // lip below the face.
  Shape face = Box({size.x / 2, size.y / 2 - 3}, size * 0.5f - V2(4, 7), 30);
  r.Fill(base, Solid(lip));
  r.Fill(face, Vertical(8, top, size.y - 14, bottom));
  // The box keeps the gloss between y 8 and 44, the range its gradient fades over, and is wide
  // enough to leave the sides to the face's own curve.
  Shape gloss = Intersect(Grow(face, -4), Box({size.x / 2, 26}, {size.x, 18}));
  r.Fill(gloss, Vertical(8, Hex(0xffffff, 0.38f), 44, Hex(0xffffff, 0.05f)));
  r.Fill(Outline(face, 2), Solid(Hex(0xffffff, 0.25f)));
}

void RoundButton(Raster& r) { RoundButtonBody(r, {64, 62}, 56, kOrangeTop, kOrangeBottom); }

void SliderTrack(Raster& r) {
  V2 size = r.size();
  // In a sprite 32 units high the half height is 16 - 4 = 12, equal to the radius, so the ends are
  // half circles.
  Shape track = Box(size * 0.5f, size * 0.5f - V2(2, 4), 12);
  r.Fill(track, Solid(Hex(0x0b1220, 0.85f)));
  r.Fill(Outline(Grow(track, -1.5f), 3), Solid(Hex(0xffffff, 0.35f)));
}

void SliderFill(Raster& r) {
  V2 size = r.size();
  // Same box as in SliderTrack, so the two line up when drawn at the same size.
  Shape bar = Box(size * 0.5f, size * 0.5f - V2(2, 4), 12);
  r.Fill(bar, Vertical(4, kOrangeTop, size.y - 4, kOrangeBottom));
  r.Fill(Intersect(bar, Box({size.x / 2, 9}, {size.x, 4})), Solid(Hex(0xffffff, 0.3f)));
}

void SliderHandle(Raster& r) {
  const V2 c{32, 31};
  r.Shadow(Circle(c, 26), {0, 3}, 3, Hex(0x000000, 0.45f));
  r.Fill(Circle(c, 26), Vertical(5, Hex(0xffffff), 57, Hex(0xd3dbe6)));
  r.Fill(Ring(c, 25, 2), Solid(Hex(0x000000, 0.2f)));
  r.Fill(Circle(c, 9), Vertical(22, kOrangeTop, 40, kOrangeBottom));
}

// Bold text with a dark outline and a drop shadow, filled with `paint`.
void Lettering(Raster& r, const std::string& text, float pixelHeight, V2 centrePx, float tracking, const Paint& paint,
               float outlinePx, float shadowPx) {
  // Text is laid out in pixels while the paint is evaluated in design units, so they line up only
  // at one pixel per unit, as in the logo and badge recipes. The font must be loaded before this
  // runs.
  Mask glyphs = TextMask::Render(r.width(), r.height(), text, pixelHeight, centrePx, tracking);
  Mask outline = glyphs.Dilated(outlinePx);
  // The shadow comes from the outline rather than the bare glyphs, so it shows beyond the outline
  // painted over it. The cast drops fractions: 10.24 shifts by 10 pixels.
  r.Fill(outline.Shifted(0, static_cast<int>(shadowPx)).Blurred(shadowPx), Solid(Hex(0x000000, 0.55f)));
  r.Fill(outline, Solid(Hex(0x160b03)));
  r.Fill(glyphs, paint);
}

void Logo(Raster& r) {
  V2 size = r.size();
  float h = size.y;
  Lettering(r, "VELMORA", h * 0.62f, {size.x * 0.5f, h * 0.46f}, h * 0.02f,
            Vertical(h * 0.16f, Hex(0xfff0b3), h * 0.76f, Hex(0xff7a00)), h * 0.035f, h * 0.04f);
  // A sight line under the name, with a small crosshair at its centre.
  float y = h * 0.86f;
  // The halves stop at 0.44 and 0.56 of the width. At 1024 by 256 that leaves a gap of about 123
  // units for a sight about 36 across.
  Shape line = Union(Segment({size.x * 0.14f, y}, {size.x * 0.44f, y}, h * 0.018f),
                     Segment({size.x * 0.56f, y}, {size.x * 0.86f, y}, h * 0.018f));
  Shape sight = Union(Ring({size.x / 2, y}, h * 0.06f, h * 0.022f), Circle({size.x / 2, y}, h * 0.018f));
  Shape mark = Union(line, sight);
  // The grown mark goes down first, so a dark rim of h * 0.02 stays visible round the brighter
  // fill.
  r.Fill(Grow(mark, h * 0.02f), Solid(Hex(0x160b03, 0.9f)));
  r.Fill(mark, Solid(Hex(0xffb14a)));
}

void DifficultyBadge(Raster& r, const std::string& label, Rgba top, Rgba bottom, Rgba lip) {
  V2 size = r.size();
  Shape base = Box({size.x / 2, size.y / 2 + 3}, size * 0.5f - V2(6, 9), 48);
  // At 128 units high the face ends at y 114 and the base at y 122, so 8 units of lip show.
  Shape face = Box({size.x / 2, size.y / 2 - 3}, size * 0.5f - V2(6, 11), 46);
  r.Shadow(base, {0, 4}, 4, kShadow);
  r.Fill(base, Solid(lip));
  r.Fill(face, Vertical(10, top, size.y - 16, bottom));
  r.Fill(Intersect(Grow(face, -5), Box({size.x / 2, 30}, {size.x, 18})), Solid(Hex(0xffffff, 0.25f)));
  // The label is centred on the face, which sits 3 units above the sprite's middle.
  Lettering(r, label, size.y * 0.6f, {size.x / 2, size.y / 2 - 3}, 3, Solid(kWhite), 4, 3);
}

// Stretched over the menu's backdrop: darkest at the top (the logo, titles) and the bottom
// (the banner strip), lightest a little above the middle, where the street shows through.
void MenuShade(Raster& r) {
  V2 size = r.size();
  Rgba edge = Hex(0x07080d, 0.86f), middle = Hex(0x07080d, 0.38f);
  float mid = size.y * 0.45f;
  r.Fill(Box(size * 0.5f, size * 0.5f), [=](V2 p) {
    float t = p.y < mid ? 1 - p.y / mid : (p.y - mid) / (size.y - mid);
    // Before this t is 1 at the top and bottom and 0 at mid. Squaring keeps the middle light for
    // longer: halfway up from mid, 0.5 becomes 0.25 and alpha is 0.38 + 0.48 * 0.25 = 0.5.
    t = t * t;
    return Rgba{middle.r + (edge.r - middle.r) * t, middle.g + (edge.g - middle.g) * t,
                middle.b + (edge.b - middle.b) * t, middle.a + (edge.a - middle.a) * t};
  });
}

}  // namespace

// Only registers recipes; nothing is painted until a recipe's paint function is called with a
// Raster.
void AddMenuSprites(SpriteBook& book) {
  // The 40-pixel border holds the whole corner, 2 of margin plus radius 30, so slicing stretches
  // no curve.
  book.Add({"UI/panel", 128, 128, 128, {40, 40, 40, 40}, Panel});
  // The 44-pixel border clears the corners, which reach 34 units in from the sides, and the gloss,
  // which ends at y 44.
  book.Add({"UI/button", 128, 128, 128, {44, 44, 44, 44},
            [](Raster& r) { RaisedButton(r, kOrangeTop, kOrangeBottom, kOrangeLip); }});
  book.Add({"UI/button_secondary", 128, 128, 128, {44, 44, 44, 44},
            [](Raster& r) { RaisedButton(r, kBlueTop, kBlueBottom, kBlueLip); }});
  book.Add({"UI/button_round", 128, 128, 128, {}, RoundButton});
  // Sliced only left and right: 16 pixels hold a round end, 2 of margin plus radius 12.
  book.Add({"UI/slider_track", 128, 32, 128, {16, 0, 16, 0}, SliderTrack});
  book.Add({"UI/slider_fill", 128, 32, 128, {16, 0, 16, 0}, SliderFill});
  book.Add({"UI/slider_handle", 64, 64, 64, {}, SliderHandle});
  book.Add({"UI/logo", 1024, 256, 1024, {}, Logo});
  book.Add({"UI/menu_shade", 32, 256, 32, {}, MenuShade});
  struct Level {
    const char* key;
    const char* english;
    const char* spanish;
    Rgba top, bottom, lip;
  };
  const Level levels[] = {{"easy", "EASY", "FÁCIL", kGreenTop, kGreenBottom, kGreenLip},
                          {"medium", "MEDIUM", "MEDIO", kAmberTop, kAmberBottom, kAmberLip},
                          {"hard", "HARD", "DIFÍCIL", kRedTop, kRedBottom, kRedDark}};
  for (const Level& l : levels) {
    for (int spanish = 0; spanish < 2; ++spanish) {
      std::string text = spanish ? l.spanish : l.english;
      // The lambda copies text and l because the stored recipe outlives this loop and the local
      // levels array. The path and the label follow the same flag, giving for example
      // UI/difficulty_easy_en with EASY.
      book.Add({std::string("UI/difficulty_") + l.key + (spanish ? "_es" : "_en"), 512, 128, 512, {},
                [text, l](Raster& r) { DifficultyBadge(r, text, l.top, l.bottom, l.lip); }});
    }
  }
}

}  // namespace painter
