// Menu and HUD icons: white glyphs in a 128-unit square (tinted by the UI), a gold star
// and the two language flags.
#include <cmath>

#include "SpriteBook.h"
#include "Style.h"

namespace painter {

using namespace sdf;
using namespace palette;

namespace {

// Box takes a centre and half sizes: the bars span x 35 to 57 and 71 to 93, symmetric about 64.
Shape Pause() { return Union(Box({46, 64}, {11, 34}, 5), Box({82, 64}, {11, 34}, 5)); }

// The corners average to x = 64, so the triangle's weight is centred although its extent leans to
// the right.
Shape Play() { return Grow(Polygon({{50, 38}, {92, 64}, {50, 90}}), 7); }

// The beam's ends at x 49.7 and 105.3 are the stems' outer edges (53.5 - 3.8 and 101.5 + 3.8), and
// the stems' tops end inside the beam. Move a stem and the beam's corners must move with it.
Shape Note() {
  Shape heads = Union(Turn(Ellipse({42, 92}, {15, 11}), {42, 92}, -22), Turn(Ellipse({90, 82}, {15, 11}), {90, 82}, -22));
  Shape stems = Union(Box({53.5f, 62}, {3.8f, 30}), Box({101.5f, 52}, {3.8f, 30}));
  Shape beam = Polygon({{49.7f, 30}, {105.3f, 18}, {105.3f, 34}, {49.7f, 46}});
  return Union({heads, stems, beam});
}

// The last argument is half the stroke's width. CrossedOut cuts 13 along this same line, which
// leaves a gap of 6.5 on either side, so the end points must stay equal in both.
Shape Slash() { return Segment({24, 24}, {104, 104}, 6.5f); }
// A glyph crossed out: a gap around the slash keeps the two apart.
Shape CrossedOut(Shape glyph) { return Union(Subtract(glyph, Segment({24, 24}, {104, 104}, 13)), Slash()); }

Shape Speaker() { return Grow(Polygon({{22, 50}, {42, 50}, {66, 28}, {66, 100}, {42, 78}, {22, 78}}), 3); }

// Angles run clockwise from the top, so both arcs are centred on 90, to the right. They share the
// middle of the speaker's mouth as centre; the bands cover radii 14 to 22 and 30 to 38.
Shape Waves() {
  return Union(Arc({66, 64}, 18, 8, 45, 135), Arc({66, 64}, 34, 8, 40, 140));
}

// `half` is measured to the stroke's centre line and r is added around it: the muted speaker's
// cross, 14 and 6 at x = 96, spans 76 to 116 and clears the cone, which ends at 69.
Shape Cross(V2 c, float half, float r) {
  return Union(Segment({c.x - half, c.y - half}, {c.x + half, c.y + half}, r),
               Segment({c.x + half, c.y - half}, {c.x - half, c.y + half}, r));
}

Shape Gear() {
  std::vector<Shape> parts{Circle({64, 64}, 34)};
  // The tooth at the top spans y 14 to 38 while the hub begins at y 30, so the 8 units of overlap
  // leave no seam. Eight turns of 45 degrees close the circle.
  for (int i = 0; i < 8; ++i) parts.push_back(Turn(Box({64, 26}, {9, 12}, 3), {64, 64}, 45.0f * static_cast<float>(i)));
  return Subtract(Union(std::move(parts)), Circle({64, 64}, 14));
}

Shape Trophy() {
  // The box keeps y 22 to 62 of the circle, its lower half, and trims the sides to x 32 and 96.
  Shape bowl = Intersect(Circle({64, 24}, 38), Box({64, 42}, {32, 20}));
  Shape rim = Box({64, 24}, {33, 5}, 2);
  Shape handles = Union(Arc({33, 40}, 13, 7, 190, 350), Arc({95, 40}, 13, 7, 10, 170));
  Shape stem = Union(Box({64, 72}, {6, 10}), Box({64, 84}, {14, 4}, 2));
  Shape base = Box({64, 96}, {25, 8}, 4);
  return Union({bowl, rim, handles, stem, base});
}

Shape Leaderboard() {
  // The bars share a baseline at y 104 (82 + 22, 72 + 32, 90 + 14); a change of height needs its
  // centre moved by the same amount. The middle one ends at y 40, below the star.
  Shape bars = Union({Box({37, 82}, {12, 22}, 3), Box({64, 72}, {12, 32}, 3), Box({91, 90}, {12, 14}, 3)});
  return Union(bars, Star({64, 22}, 15, 6.5f, 5));
}

Shape Lock() {
  Shape body = Box({64, 82}, {32, 25}, 7);
  // The arc runs from the left (270) over the top to the right, written 450 rather than 90 so that
  // the range rises. Its band is 9 thick, hence the legs' half width of 4.5 at 64 - 21 and 64 +
  // 21; they end at y 62, inside the body that starts at 57.
  Shape shackle = Union({Arc({64, 48}, 21, 9, 270, 450), Segment({43, 48}, {43, 62}, 4.5f), Segment({85, 48}, {85, 62}, 4.5f)});
  Shape keyhole = Union(Circle({64, 78}, 7.5f), Box({64, 90}, {3.5f, 9}, 1.5f));
  return Union(Subtract(body, keyhole), shackle);
}

Shape Home() {
  // Grow takes the floor from y 102 to 106, which is where the door's box (90 + 16) ends, so the
  // doorway reaches the ground.
  Shape house = Grow(Polygon({{64, 24}, {106, 60}, {94, 60}, {94, 102}, {34, 102}, {34, 60}, {22, 60}}), 4);
  return Subtract(house, Box({64, 90}, {10, 16}, 3));
}

// An arc that turns clockwise and ends in an arrow head.
Shape CircularArrow(V2 c, float radius, float thickness, float fromDeg, float toDeg) {
  Shape arc = Arc(c, radius, thickness, fromDeg, toDeg);
  V2 end = c + Polar(toDeg, radius);
  float a = toDeg * kPi / 180.0f;
  // The tangent is the derivative of Polar's direction, (sin a, -cos a), and so points clockwise,
  // the way the arc runs. With thickness 11 the head is about 17 to either side of the band's
  // centre and 22 long, before Grow rounds it.
  V2 tangent{std::cos(a), std::sin(a)}, normal = Polar(toDeg, 1);
  float head = thickness * 1.55f;
  Shape tip = Grow(Polygon({end + normal * head, end + tangent * (head * 1.3f), end - normal * head}), 1.5f);
  return Union(arc, tip);
}

// The arc leaves 80 degrees open at the top; the head reaches into that gap from 320, so a longer
// arc or a larger head would close it.
Shape Retry() { return CircularArrow({64, 66}, 32, 11, 40, 320); }

Shape ArrowRight() {
  return Union(Segment({26, 64}, {84, 64}, 9), Grow(Polygon({{70, 36}, {102, 64}, {70, 92}}), 4));
}

// The two directions mirror each other about x = 64: 84 pairs with 44 and 52 with 76. Both strokes
// share the tip point, which joins them without a notch.
Shape Chevron(bool right) {
  float tipX = right ? 84 : 44, tailX = right ? 52 : 76;
  return Union(Segment({tailX, 30}, {tipX, 64}, 10), Segment({tipX, 64}, {tailX, 98}, 10));
}

Shape Check() { return Union(Segment({28, 66}, {54, 92}, 10), Segment({54, 92}, {102, 38}, 10)); }

Shape Info() {
  return Union({Ring({64, 64}, 46, 9), Circle({64, 40}, 7.5f), Box({64, 78}, {6.5f, 20}, 3)});
}

Shape Video() {
  // The play triangle is a hole, not a second colour, because a glyph is painted as one shape.
  Shape body = Subtract(Box({54, 64}, {38, 28}, 8), Grow(Polygon({{46, 52}, {66, 64}, {46, 76}}), 2));
  Shape lens = Grow(Polygon({{96, 56}, {116, 42}, {116, 86}, {96, 72}}), 2);
  return Union(body, lens);
}

// s scales the sizes about c. At 1 the ticks run from 18 to 50 and so cross the ring at 30, while
// their inner ends stay clear of the dot.
Shape Crosshair(V2 c, float s) {
  std::vector<Shape> parts{Ring(c, 30 * s, 8 * s), Circle(c, 6 * s)};
  for (float deg : {0.f, 90.f, 180.f, 270.f})
    parts.push_back(Segment(c + Polar(deg, 18 * s), c + Polar(deg, 50 * s), 4 * s));
  return Union(std::move(parts));
}

void Star5(Raster& r) {
  Shape star = Grow(Star({64, 68}, 54, 23, 5), 4);
  r.Shadow(star, {0, 3}, 4, kShadow);
  // Painted before the gold face, the larger dark copy stays visible as a rim 3.5 wide.
  r.Fill(Grow(star, 3.5f), Solid(kGoldDark));
  r.Fill(star, Vertical(14, Hex(0xfff1a8), 118, Hex(0xf5a300)));
  // The facets: each tip's left half a little lighter.
  Shape upper = Intersect(star, Box({64, 40}, {64, 28}));
  // The lighter area is the part of the star between y 12 and 68, across its full width.
  r.Fill(upper, Solid(Hex(0xffffff, 0.22f)));
}

// The flag's cloth: a rounded rectangle that every stripe is clipped to.
Shape FlagCloth(V2 size) { return Box(size * 0.5f, {size.x * 0.5f - 6, size.y * 0.5f - 6}, 12); }

// Call this last: the sheen and the dark edge are blended over the finished stripes, and stripes
// painted later would hide them.
void FinishFlag(Raster& r, const Shape& cloth, V2 size) {
  Mask m = r.Coverage(cloth);
  r.Fill(m, Vertical(0, Hex(0xffffff, 0.28f), size.y, Hex(0x000000, 0.18f)));  // a soft sheen
  r.Fill(Outline(cloth, 3), Solid(Hex(0x000000, 0.35f)));
}

void FlagSpain(Raster& r) {
  V2 size = r.size();
  Shape cloth = FlagCloth(size);
  Mask clip = r.Coverage(cloth);
  r.Shadow(cloth, {0, 3}, 3, kShadow);
  r.Fill(clip, Solid(Hex(0xc60b1e)));
  // Half the box's height is a quarter of the flag's, so on 128 units the yellow runs from y 32 to
  // 96: red, yellow and red stand 1:2:1. The clip keeps the band within the cloth.
  r.Fill(Mask(r.Coverage(Box({size.x / 2, size.y / 2}, {size.x, size.y / 4}))).Intersect(clip), Solid(Hex(0xffc400)));
  FinishFlag(r, cloth, size);
}

void FlagUnitedKingdom(Raster& r) {
  V2 size = r.size();
  Shape cloth = FlagCloth(size);
  Mask clip = r.Coverage(cloth);
  // Diagonals and crosses run to the sprite's edges or beyond, so each layer is cut to the cloth
  // here. The order of the fills matters too: the white cross must cover the middle of both
  // saltires.
  auto clipped = [&](const Shape& s) { return r.Coverage(s).Intersect(clip); };
  r.Shadow(cloth, {0, 3}, 3, kShadow);
  r.Fill(clip, Solid(Hex(0x012169)));
  V2 tl{0, 0}, br = size, tr{size.x, 0}, bl{0, size.y};
  Shape saltire = Union(Segment(tl, br, 13), Segment(tr, bl, 13));
  r.Fill(clipped(saltire), Solid(kWhite));
  // The red saltire sits off-centre, counterchanged, as on the real flag.
  V2 off{0, 4.5f};
  // Each red arm is confined to its own quarter and shifted up on the left, down on the right. The
  // 4.5 shift is about 3.7 across the diagonal, which leaves some 5 units of white on one side and
  // 12.5 on the other.
  Shape redSaltire = Union({Intersect(Translate(Segment(tl, br, 4.2f), -off), Box({size.x * 0.25f, size.y * 0.25f}, size * 0.25f)),
                            Intersect(Translate(Segment(tl, br, 4.2f), off), Box({size.x * 0.75f, size.y * 0.75f}, size * 0.25f)),
                            Intersect(Translate(Segment(tr, bl, 4.2f), off), Box({size.x * 0.75f, size.y * 0.25f}, size * 0.25f)),
                            Intersect(Translate(Segment(tr, bl, 4.2f), -off), Box({size.x * 0.25f, size.y * 0.75f}, size * 0.25f))});
  r.Fill(clipped(redSaltire), Solid(Hex(0xc8102e)));
  // Half widths of 21 and 12.5 leave a white border of 8.5 on both sides of the red cross.
  Shape whiteCross = Union(Box(size * 0.5f, {size.x, 21}), Box(size * 0.5f, {21, size.y}));
  r.Fill(clipped(whiteCross), Solid(kWhite));
  Shape redCross = Union(Box(size * 0.5f, {size.x, 12.5f}), Box(size * 0.5f, {12.5f, size.y}));
  r.Fill(clipped(redCross), Solid(Hex(0xc8102e)));
  FinishFlag(r, cloth, size);
}

void OffSlash(Raster& r) {
  r.Shadow(Segment({22, 22}, {106, 106}, 9), {0, 3}, 3, kShadow);
  // White at 12 under red at 8 leaves a rim of 4, which keeps the slash apart from whatever lies
  // beneath it.
  r.Fill(Segment({22, 22}, {106, 106}, 12), Solid(kWhite));
  r.Fill(Segment({22, 22}, {106, 106}, 8), Vertical(22, Hex(0xff5a52), 106, Hex(0xc41c1c)));
}

// A viewfinder: four corner brackets round a dot, the opponent brought back to the centre.
Shape ReCenter() {
  std::vector<Shape> parts{Circle({64, 64}, 12)};
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      V2 corner{64 + 38 * sx, 64 + 38 * sy};
      // Each arm's centre is pulled 11 units from the corner towards the middle, so the signs in
      // sx and sy make one formula serve the four brackets. At the left, the corner is x 26 and
      // the arm spans 22 to 52.
      parts.push_back(Box({corner.x - 11 * sx, corner.y}, {15, 5.5f}, 2.5f));
      parts.push_back(Box({corner.x, corner.y - 11 * sy}, {5.5f, 15}, 2.5f));
    }
  return Union(std::move(parts));
}

// The program's icon for the desktop's launcher: a sight over a blood-red tile, what the game is.
void AppIcon(Raster& r) {
  Shape tile = Box({64, 64}, {58, 58}, 22);
  r.Shadow(tile, {0, 2}, 3, kShadow);
  r.Fill(tile, Vertical(6, kRedTop, 122, kRedDark));
  r.Fill(Outline(tile, 2.5f), Solid(Hex(0x000000, 0.45f)));
  Shape sight = Union({Ring({64, 64}, 33, 7), Box({64, 22}, {4, 14}, 2), Box({64, 106}, {4, 14}, 2),
                       Box({22, 64}, {14, 4}, 2), Box({106, 64}, {14, 4}, 2), Circle({64, 64}, 7)});
  // The sight grown by 3 goes down first as a dark edge, so the pale sight stands out from the
  // red.
  r.Fill(Grow(sight, 3), Solid(Hex(0x000000, 0.5f)));
  r.Fill(sight, Vertical(20, kWhite, 108, Hex(0xffd7c4)));
}

// The lambda holds its own copy of the shape, so the recipe can be painted after this call has
// returned.
SpriteRecipe Icon(const std::string& name, Shape glyph) {
  return {"UI/" + name, 128, 128, 128, {}, [glyph](Raster& r) { Glyph(r, glyph); }};
}

}  // namespace

void AddIconSprites(SpriteBook& book) {
  // The sizes are pixels wide, pixels high and design units wide: 256 pixels over 128 units draws
  // this icon at two pixels a unit.
  book.Add({"App/velmora", 256, 256, 128, {}, AppIcon});
  // The names become paths in the output folder, and PainterTest looks for several of them, such
  // as UI/icon_pause; rename them in both places.
  book.Add(Icon("icon_pause", Pause()));
  book.Add(Icon("icon_play", Play()));
  book.Add(Icon("icon_music_on", Note()));
  book.Add(Icon("icon_music_off", CrossedOut(Note())));
  book.Add(Icon("icon_sound_on", Union(Speaker(), Waves())));
  book.Add(Icon("icon_sound_off", Union(Speaker(), Cross({96, 64}, 14, 6))));
  book.Add(Icon("icon_settings", Gear()));
  book.Add(Icon("icon_trophy", Trophy()));
  book.Add(Icon("icon_leaderboard", Leaderboard()));
  book.Add(Icon("icon_lock", Lock()));
  book.Add(Icon("icon_home", Home()));
  book.Add(Icon("icon_retry", Retry()));
  book.Add(Icon("icon_next", ArrowRight()));
  // A half turn about the centre of the square makes the back arrow, so the two cannot drift apart
  // in shape.
  book.Add(Icon("icon_back", Turn(ArrowRight(), {64, 64}, 180)));
  book.Add(Icon("icon_arrow_left", Chevron(false)));
  book.Add(Icon("icon_arrow_right", Chevron(true)));
  book.Add(Icon("icon_close", Cross({64, 64}, 30, 9)));
  book.Add(Icon("icon_check", Check()));
  book.Add(Icon("icon_info", Info()));
  book.Add(Icon("icon_video", Video()));
  book.Add(Icon("icon_target", Crosshair({64, 64}, 1.0f)));
  book.Add(Icon("icon_recenter", ReCenter()));
  book.Add({"UI/icon_star", 128, 128, 128, {}, Star5});
  book.Add({"UI/icon_off_slash", 128, 128, 128, {}, OffSlash});
  book.Add({"UI/flag_en", 192, 128, 192, {}, FlagUnitedKingdom});
  book.Add({"UI/flag_es", 192, 128, 192, {}, FlagSpain});
}

}  // namespace painter
