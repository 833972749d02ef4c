#pragma once
#include "Color.h"
#include "Raster.h"

namespace painter {

// The game's palette, shared by all sprite families.
namespace palette {
constexpr Rgba kWhite = Hex(0xffffff);
constexpr Rgba kShadow = Hex(0x000000, 0.38f);
constexpr Rgba kOrangeTop = Hex(0xffb347), kOrangeBottom = Hex(0xf06414), kOrangeLip = Hex(0xa63c07);
constexpr Rgba kBlueTop = Hex(0x5cb3ff), kBlueBottom = Hex(0x1565c0), kBlueLip = Hex(0x0b3a78);
constexpr Rgba kRedTop = Hex(0xff5f57), kRedBottom = Hex(0xb3121b), kRedDark = Hex(0x5c0a0e);
constexpr Rgba kGreenTop = Hex(0x8bdc5a), kGreenBottom = Hex(0x2e8b2e), kGreenLip = Hex(0x1b5e20);
constexpr Rgba kAmberTop = Hex(0xffd54f), kAmberBottom = Hex(0xf08c00), kAmberLip = Hex(0x9a5200);
constexpr Rgba kBrassTop = Hex(0xffe08a), kBrassBottom = Hex(0xc18f1e), kCopper = Hex(0xd9773a);
constexpr Rgba kPanelTop = Hex(0x26344b, 0.94f), kPanelBottom = Hex(0x141c29, 0.94f), kPanelEdge = Hex(0x8aa2c8, 0.85f);
constexpr Rgba kGold = Hex(0xffc93c), kGoldDark = Hex(0xb7791f);
}  // namespace palette

// A white glyph with a soft shadow under it: reads on any background and takes a tint.
inline void Glyph(Raster& r, const Shape& glyph, Rgba color = palette::kWhite) {
  r.Shadow(glyph, {0, 3}, 3.5f, palette::kShadow);
  r.Fill(glyph, Solid(color));
}

// A glossy round button body: drop shadow, light rim, gradient face, highlight.
void RoundButtonBody(Raster& r, V2 centre, float radius, Rgba top, Rgba bottom);

}  // namespace painter
