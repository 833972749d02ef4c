/*
 * Builds the triangles of an Image for a given rectangle and checks them by geometry, with no
 * drawing involved. Area tells how much is covered and Covers tells where, so a fill with the
 * right share on the wrong side still fails. The tests go through filled, sliced and
 * aspect-preserving images, and read texture coordinates where the part of the sprite shown
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageGeometry.h"

using namespace velmora;

namespace {

// Sums the triangles' areas with the sign dropped, so winding does not matter. Overlapping
// triangles count twice, which makes pieces that overlap show up as too much area.
float Area(const std::vector<UiVertex>& v) {
  float a = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vector2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

// A point is inside a triangle when it does not lie on both the negative and the positive side of
// its edges. Either winding works, and a point exactly on an edge counts as covered.
bool Covers(const std::vector<UiVertex>& v, Vector2 pt) {
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    auto side = [&](Vector2 p, Vector2 q) { return (q.x - p.x) * (pt.y - p.y) - (q.y - p.y) * (pt.x - p.x); };
    float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

struct FillCase {
  Image::FILL_METHOD method;
  int origin;
  float amount;
  bool clockwise;
  Vector2 inside, outside;  // fractions of the rect from its bottom-left corner
};

class FillTest : public ::testing::Test {
 protected:
  // Must stay above image, whose initialiser already uses the engine; members are initialised in
  // declaration order.
  Engine engine;
  Image* image = engine.CreateGameObject("img")->AddComponent<Image>();
};

}  // namespace

TEST_F(FillTest, FilledImagesCoverTheirShare) {
  using M = Image::FILL_METHOD;
  // Each pair of points sits close to where the fill should end or in a part it should miss.
  // Horizontal 0.3 from origin 0 covers x from 0 to 0.3, so 0.25 is in and 0.35 is out; from
  // origin 1 it covers 0.7 to 1.
  const FillCase cases[] = {
      {M::horizontal, 0, 0.3f, true, {0.25f, 0.5f}, {0.35f, 0.5f}},
      {M::horizontal, 1, 0.3f, true, {0.75f, 0.5f}, {0.65f, 0.5f}},
      {M::vertical, 0, 0.6f, true, {0.5f, 0.55f}, {0.5f, 0.65f}},
      {M::vertical, 1, 0.6f, true, {0.5f, 0.45f}, {0.5f, 0.35f}},
      {M::radial360, 0, 0.25f, true, {0.1f, 0.1f}, {0.9f, 0.1f}},   // from the bottom, clockwise: lower left
      {M::radial360, 0, 0.25f, false, {0.9f, 0.1f}, {0.1f, 0.1f}},  // counter-clockwise: lower right
      {M::radial360, 2, 0.5f, true, {0.9f, 0.5f}, {0.1f, 0.5f}},    // from the top, clockwise: right half
      {M::radial360, 1, 0.125f, true, {0.9f, 0.45f}, {0.9f, 0.55f}},
      {M::radial360, 3, 0.75f, false, {0.9f, 0.9f}, {0.1f, 0.9f}},
  };
  const Rect r(-100, -100, 200, 200);
  image->imageType = Image::TYPE::filled;
  for (const FillCase& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    image->fillClockwise = c.clockwise;
    auto v = ImageGeometry::Build(*image, r);
    std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                       std::to_string(c.origin) + " amount " + std::to_string(c.amount);
    // The rectangle's area is 40000, so an amount of 0.3 must cover 12000.
    EXPECT_NEAR(Area(v), c.amount * r.width * r.height, 1.0f) << what;
    EXPECT_TRUE(Covers(v, {r.x + c.inside.x * r.width, r.y + c.inside.y * r.height})) << what;
    EXPECT_FALSE(Covers(v, {r.x + c.outside.x * r.width, r.y + c.outside.y * r.height})) << what;
  }
}

TEST_F(FillTest, FillEndsAndTextureWindow) {
  image->imageType = Image::TYPE::filled;
  image->fillMethod = Image::FILL_METHOD::horizontal;
  const Rect r(0, 0, 100, 20);
  image->fillAmount = 0;
  EXPECT_TRUE(ImageGeometry::Build(*image, r).empty());
  image->fillAmount = -1;  // out of range reads as empty, not as a reversed bar
  EXPECT_TRUE(ImageGeometry::Build(*image, r).empty());
  // Read as 1, giving the whole 100 * 20 = 2000.
  image->fillAmount = 5;
  EXPECT_NEAR(Area(ImageGeometry::Build(*image, r)), 2000, 0.01f);
  // A bar filled to 40% shows the left 40% of the sprite, not a squeezed whole sprite.
  image->fillAmount = 0.4f;
  float maxU = 0;
  for (const UiVertex& v : ImageGeometry::Build(*image, r)) maxU = std::max(maxU, v.uv.x);
  EXPECT_NEAR(maxU, 0.4f, 1e-6f);
}

TEST_F(FillTest, SlicedKeepsTheBorderUnscaled) {
  auto sprite = std::make_shared<SpriteAsset>();
  sprite->width = 64;
  sprite->height = 64;
  sprite->border = {16, 16, 16, 16};
  image->sprite.asset = sprite;
  image->imageType = Image::TYPE::sliced;
  auto v = ImageGeometry::Build(*image, Rect(0, 0, 300, 100));
  // Nine pieces, each of two triangles with three vertices of their own. The vertex indexes below
  // rely on the bottom-left piece coming first.
  ASSERT_EQ(v.size(), 9u * 6u);
  // The bottom-left piece is 16x16 and shows the sprite's bottom-left 16x16 texels.
  EXPECT_EQ(v[0].position, Vector2(0, 0));
  EXPECT_EQ(v[2].position, Vector2(16, 16));
  // 16 of 64 texels is 0.25. The v coordinate runs down from the sprite's top, so 16 texels up
  // from the bottom is 1 - 0.25 = 0.75.
  EXPECT_NEAR(v[2].uv.x, 0.25f, 1e-6f);
  EXPECT_NEAR(v[2].uv.y, 0.75f, 1e-6f);
  // Smaller than both borders: they shrink together instead of overlapping.
  auto small = ImageGeometry::Build(*image, Rect(0, 0, 20, 20));
  // The borders want 16 + 16 = 32 in a 20-wide rectangle; overlapping corners would add up to more
  // than 400.
  EXPECT_NEAR(Area(small), 400, 0.01f);
}

TEST_F(FillTest, PreserveAspectFitsTheSprite) {
  auto sprite = std::make_shared<SpriteAsset>();
  sprite->width = 100;
  sprite->height = 50;
  image->sprite.asset = sprite;
  image->preserveAspect = true;
  auto v = ImageGeometry::Build(*image, Rect(0, 0, 100, 100));
  // The 2:1 sprite becomes 100x50, centred between y 25 and 75, so the point at y 10 falls in the
  // empty band.
  EXPECT_NEAR(Area(v), 5000, 0.01f);
  EXPECT_TRUE(Covers(v, {50, 50}));
  EXPECT_FALSE(Covers(v, {50, 10}));
}
