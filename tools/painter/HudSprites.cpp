// The in-level HUD: health heart and bars, ammunition, progress bar, the round shoot and
// reload buttons, the crosshair, the target marker, the damage flash and the spinner.
#include <cmath>

#include "SpriteBook.h"
#include "Style.h"

namespace painter {

using namespace sdf;
using namespace palette;

namespace {

Shape HeartShape(V2 c, float s) {
  std::vector<V2> pts;
  for (int i = 0; i < 120; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / 120.0f;
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    pts.push_back({c.x + x * s, c.y - y * s});
  }
  return Polygon(std::move(pts));
}

void Heart(Raster& r) {
  Shape heart = HeartShape({64, 60}, 3.3f);
  r.Shadow(heart, {0, 4}, 4, kShadow);
  r.Fill(Grow(heart, 4), Solid(kRedDark));
  r.Fill(heart, Vertical(20, Hex(0xff6b6b), 110, Hex(0xc2111e)));
  Shape shine = Intersect(Turn(Ellipse({42, 40}, {15, 9}), {42, 40}, -35), heart);
  r.Fill(shine, Solid(Hex(0xffffff, 0.55f)));
}

// One segment of a bar row, a rounded block with a gloss.
void BarSegment(Raster& r, Rgba top, Rgba bottom, Rgba edge) {
  V2 size = r.size();
  Shape block = Box(size * 0.5f, size * 0.5f - V2(3, 3), 7);
  r.Fill(block, Solid(edge));
  Shape face = Box(size * 0.5f, size * 0.5f - V2(5.5f, 5.5f), 5);
  r.Fill(face, Vertical(4, top, size.y - 4, bottom));
  r.Fill(Intersect(face, Box({size.x / 2, size.y * 0.3f}, {size.x, size.y * 0.18f})), Solid(Hex(0xffffff, 0.28f)));
}

void SegmentSlot(Raster& r) {
  V2 size = r.size();
  Shape block = Box(size * 0.5f, size * 0.5f - V2(3, 3), 7);
  r.Fill(block, Solid(Hex(0x000000, 0.4f)));
  r.Fill(Outline(Grow(block, -1.5f), 2.5f), Solid(Hex(0xffffff, 0.3f)));
}

// A cartridge standing up: copper tip, brass case, a darker rim at the base.
Shape BulletShape(V2 size, float inset) {
  float w = size.x * 0.5f - inset, cx = size.x * 0.5f;
  float tipTop = size.y * 0.06f + inset, shoulder = size.y * 0.38f;
  std::vector<V2> pts;
  for (int i = 0; i <= 24; ++i) {  // the ogive
    float t = static_cast<float>(i) / 24.0f;
    float y = tipTop + (shoulder - tipTop) * t;
    float x = w * std::sqrt(1 - (1 - t) * (1 - t));
    pts.push_back({cx + x, y});
  }
  pts.push_back({cx + w, size.y - inset - 2});
  pts.push_back({cx - w, size.y - inset - 2});
  for (int i = 24; i >= 0; --i) {
    float t = static_cast<float>(i) / 24.0f;
    float y = tipTop + (shoulder - tipTop) * t;
    float x = w * std::sqrt(1 - (1 - t) * (1 - t));
    pts.push_back({cx - x, y});
  }
  return Grow(Polygon(std::move(pts)), 1);
}

void Bullet(Raster& r) {
  V2 size = r.size();
  float edge = size.x * 0.08f;
  Shape outer = BulletShape(size, edge * 0.5f);
  Shape inner = BulletShape(size, edge * 1.5f);
  r.Shadow(outer, {0, 2}, 2, kShadow);
  r.Fill(outer, Solid(Hex(0x3b2a08)));
  float shoulder = size.y * 0.38f;
  Mask case_ = r.Coverage(Intersect(inner, Box({size.x / 2, size.y}, {size.x, size.y - shoulder})));
  Mask tip = r.Coverage(Intersect(inner, Box({size.x / 2, 0}, {size.x, shoulder})));
  // Lit from the left: a horizontal gradient reads as a cylinder.
  r.Fill(case_, Linear({edge, 0}, kBrassTop, {size.x - edge, 0}, kBrassBottom));
  r.Fill(tip, Linear({edge, 0}, Hex(0xf2a06a), {size.x - edge, 0}, Hex(0xa4521f)));
  r.Fill(Intersect(inner, Box({size.x / 2, size.y - edge * 2.8f}, {size.x, edge * 0.9f})), Solid(Hex(0x7a5a12, 0.9f)));
  r.Fill(Intersect(inner, Box({size.x * 0.36f, size.y / 2}, {size.x * 0.07f, size.y})), Solid(Hex(0xffffff, 0.35f)));
}

void BulletSlot(Raster& r) {
  V2 size = r.size();
  Shape outer = BulletShape(size, size.x * 0.04f);
  r.Fill(outer, Solid(Hex(0x000000, 0.35f)));
  r.Fill(Outline(Grow(outer, -size.x * 0.05f), size.x * 0.08f), Solid(Hex(0xffffff, 0.3f)));
}

void ProgressFrame(Raster& r) {
  V2 size = r.size();
  Shape track = Box(size * 0.5f, size * 0.5f - V2(2, 2), 26);
  r.Fill(track, Solid(Hex(0x0b1220, 0.82f)));
  r.Fill(Outline(Grow(track, -2), 4), Solid(Hex(0xffffff, 0.55f)));
}

void ProgressFill(Raster& r) {
  V2 size = r.size();
  Shape bar = Box(size * 0.5f, size * 0.5f - V2(8, 8), 18);
  r.Fill(bar, Vertical(8, kAmberTop, size.y - 8, kAmberBottom));
  r.Fill(Intersect(bar, Box({size.x / 2, 20}, {size.x, 8})), Solid(Hex(0xffffff, 0.35f)));
}

void ShootButton(Raster& r) {
  RoundButtonBody(r, {128, 124}, 112, Hex(0xff6a4d), Hex(0xb0121c));
  std::vector<Shape> parts{Ring({128, 124}, 46, 11), Circle({128, 124}, 9)};
  for (float deg : {0.f, 90.f, 180.f, 270.f})
    parts.push_back(Segment(V2{128, 124} + Polar(deg, 26), V2{128, 124} + Polar(deg, 74), 6));
  Shape glyph = Union(std::move(parts));
  r.Shadow(glyph, {0, 3}, 4, Hex(0x000000, 0.4f));
  r.Fill(glyph, Solid(kWhite));
}

// Half a turn of a clockwise arc with its arrow head.
Shape HalfTurnArrow(V2 c, float radius, float thickness) {
  Shape arc = Arc(c, radius, thickness, 20, 150);
  V2 end = c + Polar(150, radius);
  float a = 150 * kPi / 180.0f;
  V2 tangent{std::cos(a), std::sin(a)}, normal = Polar(150, 1);
  float head = thickness * 1.25f;
  return Union(arc, Grow(Polygon({end + normal * head, end + tangent * (head * 1.2f), end - normal * head}), 1.5f));
}

void ReloadButton(Raster& r) {
  const V2 c{64, 62};
  RoundButtonBody(r, c, 56, Hex(0x62c6ff), Hex(0x0d5fa8));
  Shape arrows = Union(HalfTurnArrow(c, 26, 9), Turn(HalfTurnArrow(c, 26, 9), c, 180));
  r.Shadow(arrows, {0, 2}, 3, Hex(0x000000, 0.4f));
  r.Fill(arrows, Solid(kWhite));
}

void CrosshairSprite(Raster& r) {
  std::vector<Shape> parts{Ring({64, 64}, 22, 3.5f), Circle({64, 64}, 3.5f)};
  for (float deg : {0.f, 90.f, 180.f, 270.f})
    parts.push_back(Segment(V2{64, 64} + Polar(deg, 30), V2{64, 64} + Polar(deg, 50), 2));
  Shape glyph = Union(std::move(parts));
  r.Fill(Grow(glyph, 2), Solid(Hex(0x000000, 0.55f)));  // dark edge: readable on sky and on snow
  r.Fill(glyph, Solid(kWhite));
}

void TargetMarker(Raster& r) {
  std::vector<Shape> corners;
  for (float deg : {0.f, 90.f, 180.f, 270.f}) {
    Shape bracket = Union(Segment({22, 22}, {48, 22}, 5), Segment({22, 22}, {22, 48}, 5));
    corners.push_back(Turn(bracket, {64, 64}, deg));
  }
  Shape glyph = Union(std::move(corners));
  r.Fill(Grow(glyph, 2.5f), Solid(Hex(0x000000, 0.5f)));
  r.Fill(glyph, Solid(Hex(0xff3b30)));
  r.Fill(Circle({64, 64}, 5), Solid(Hex(0xff3b30, 0.9f)));
}

// Four short strokes on the diagonals around the crosshair: the shot struck something.
void HitMarker(Raster& r) {
  std::vector<Shape> strokes;
  for (float deg : {45.f, 135.f, 225.f, 315.f})
    strokes.push_back(Segment(V2{64, 64} + Polar(deg, 24), V2{64, 64} + Polar(deg, 50), 5));
  Shape glyph = Union(std::move(strokes));
  r.Fill(Grow(glyph, 2.5f), Solid(Hex(0x000000, 0.6f)));
  r.Fill(glyph, Solid(kWhite));
}

// The easy mode's turn button: an arrow swinging round to a small red target, what it does.
void TurnArrow(Raster& r) {
  const V2 c{64, 70};
  Shape arc = Arc(c, 36, 11, 250, 395);
  V2 end = c + Polar(35, 36);
  float a = 35 * kPi / 180.0f;
  V2 along{std::cos(a), std::sin(a)}, out = Polar(35, 1);
  Shape head = Grow(Polygon({end + out * 17, end + along * 20, end - out * 17}), 1.5f);
  Shape arrow = Union(arc, head);
  Shape target = Union(Ring({96, 96}, 18, 7), Circle({96, 96}, 6.5f));
  r.Shadow(Union(arrow, target), {0, 3}, 4, Hex(0x000000, 0.45f));
  r.Fill(arrow, Solid(kWhite));
  r.Fill(target, Solid(Hex(0xff3b30)));
}

// A muzzle flash seen from behind the gun: a white-hot core in a star of yellow-orange
// tongues, fading out to nothing at the edge (drawn additively, so black is no light).
void MuzzleFlash(Raster& r) {
  const V2 c{64, 64};
  Shape star = Grow(Star(c, 60, 16, 7, 10), 2);
  r.Fill(star, [c](V2 p) {
    float d = std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y)) / 60.0f;
    float hot = 1 - Smooth(0.0f, 0.35f, d);
    return Rgba{1.0f, 0.55f + 0.45f * hot, 0.15f + 0.8f * hot, 1 - Smooth(0.2f, 1.0f, d)};
  });
}

void DamageOverlay(Raster& r) {
  V2 size = r.size();
  Mask all = r.Coverage(Box(size * 0.5f, size));
  V2 c = size * 0.5f;
  r.Fill(all, [c](V2 p) {
    float dx = (p.x - c.x) / c.x, dy = (p.y - c.y) / c.y;
    float d = std::sqrt(dx * dx + dy * dy);
    return Hex(0xb00010, 0.9f * Smooth(0.45f, 1.35f, d));
  });
}

// The quieter hit: a thin red frame at the screen's edges only, for players who turn the
// full-screen flash off. Stretched over the screen like the overlay.
void DamageBorder(Raster& r) {
  V2 size = r.size();
  Mask all = r.Coverage(Box(size * 0.5f, size));
  r.Fill(all, [size](V2 p) {
    float edge = std::min(std::min(p.x, size.x - p.x), std::min(p.y, size.y - p.y) * 1.6f);
    return Hex(0xd0101c, 0.95f * (1 - Smooth(2.0f, 9.0f, edge)));
  });
}

// Where a hit came from: a red wedge pointing up (outward when the marker is turned).
void DamageMarker(Raster& r) {
  Shape wedge = Grow(Polygon({{128, 10}, {230, 120}, {128, 88}, {26, 120}}), 3);
  r.Fill(Grow(wedge, 5), Solid(Hex(0x000000, 0.55f)));
  r.Fill(wedge, Vertical(10, Hex(0xff6a5a), 120, Hex(0xb3121b)));
}

// Turns counter-clockwise on screen (a positive turn about z), so the bright head sits at
// the counter-clockwise end of the arc and the tail fades behind it.
void Spinner(Raster& r) {
  const V2 c{64, 64};
  Shape arc = Arc(c, 44, 14, 60, 360);
  r.Fill(arc, [c](V2 p) {
    V2 q = p - c;
    float deg = std::atan2(q.x, -q.y) * 180.0f / kPi;
    if (deg < 60) deg += 360;
    return Hex(0xffffff, 0.15f + 0.85f * (1 - Clamp01((deg - 60) / 300.0f)));
  });
  r.Fill(Circle(c + Polar(60, 44), 9), Solid(kWhite));
}

}  // namespace

void AddHudSprites(SpriteBook& book) {
  book.Add({"UI/health_heart", 128, 128, 128, {}, Heart});
  book.Add({"UI/health_bar", 64, 32, 64, {}, [](Raster& r) { BarSegment(r, Hex(0xff7a72), Hex(0xd0202a), kRedDark); }});
  book.Add({"UI/ammo_bar", 32, 80, 32, {}, Bullet});
  book.Add({"UI/ammo_bar_slot", 32, 80, 32, {}, BulletSlot});
  book.Add({"UI/ammo_bullet", 64, 160, 64, {}, Bullet});
  book.Add({"UI/bar_slot", 64, 32, 64, {}, SegmentSlot});
  book.Add({"UI/progress_frame", 256, 64, 256, {30, 30, 30, 30}, ProgressFrame});
  book.Add({"UI/progress_fill", 256, 64, 256, {}, ProgressFill});
  book.Add({"UI/shoot_button", 256, 256, 256, {}, ShootButton});
  book.Add({"UI/reload_button", 192, 192, 128, {}, ReloadButton});
  book.Add({"UI/crosshair", 128, 128, 128, {}, CrosshairSprite});
  book.Add({"UI/target_marker", 128, 128, 128, {}, TargetMarker});
  book.Add({"UI/damage_overlay", 256, 144, 256, {}, DamageOverlay});
  book.Add({"UI/damage_border", 256, 144, 256, {}, DamageBorder});
  book.Add({"UI/damage_marker", 256, 150, 256, {}, DamageMarker});
  book.Add({"UI/hit_marker", 128, 128, 128, {}, HitMarker});
  book.Add({"UI/icon_turn", 128, 128, 128, {}, TurnArrow});
  book.Add({"FX/muzzle_flash", 128, 128, 128, {}, MuzzleFlash});
  book.Add({"UI/spinner", 128, 128, 128, {}, Spinner});
}

}  // namespace painter
