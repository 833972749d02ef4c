/*
 * Compares the screen rectangles that RectTransform works out with values calculated by hand, for
 * different anchors, pivots, scales, rotations and screen sizes. Positions and sizes go in as
 * canvas units against a 1920x1080 reference and come out as screen pixels, with y counted up from
 * the bottom. No frame is ticked: the rectangles are read straight after a change, so they must
 * follow the current Screen size and transforms at once.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UiLayout.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// One element placed directly on the canvas, with position and size in canvas units.
struct LayoutCase {
  const char* name;
  int screenW, screenH;
  float match;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;  // screen pixels
};

void ExpectRect(const Rect& got, const Rect& want, const char* name) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << name;
  EXPECT_NEAR(got.y, want.y, 0.01f) << name;
  EXPECT_NEAR(got.width, want.width, 0.01f) << name;
  EXPECT_NEAR(got.height, want.height, 0.01f) << name;
}

// Adds nothing to UiFixture; it gives these tests a suite name of their own.
class LayoutTest : public UiFixture {};

}  // namespace

TEST_F(LayoutTest, AnchorsPivotAndCanvasScaling) {
  // 1280 / 1920 and 720 / 1080 are both 2/3, so the match setting makes no difference at that
  // size.
  const float third = 2.0f / 3.0f;
  const float root2 = 0.70710678f;  // 960x1080 against 1920x1080, half width and half height
  // With stretched anchors the size is added to the anchored span: -40 turns 1920x1080 into
  // 1880x1040, and the centred pivot leaves a margin of 20 on every side. With a match of 0.5, a
  // 960x1080 screen scales by sqrt(0.5 * 1) = 0.7071.
  const LayoutCase cases[] = {
      {"centred at reference size", 1920, 1080, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100},
       {860, 490, 200, 100}},
      {"offset from the centre", 1920, 1080, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, -40}, {200, 100},
       {960, 450, 200, 100}},
      {"bottom-left corner, scaled to 1280x720", 1280, 720, 0.5f, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
       {10 * third, 20 * third, 100 * third, 50 * third}},
      {"top-right corner, pivot top-right", 1920, 1080, 0.5f, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100},
       {1810, 970, 100, 100}},
      {"stretched with a margin", 1280, 720, 0.5f, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40},
       {20 * third, 20 * third, 1880 * third, 1040 * third}},
      {"stretched across the top, 80 high", 1920, 1080, 0.5f, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80},
       {0, 1000, 1920, 80}},
      {"narrow screen blends width and height", 960, 1080, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0},
       {100, 100}, {480 - 50 * root2, 540 - 50 * root2, 100 * root2, 100 * root2}},
      {"narrow screen matching the width", 960, 1080, 0.0f, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100},
       {50, 50, 50, 50}},
      {"narrow screen matching the height", 960, 1080, 1.0f, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100},
       {100, 100, 100, 100}},
  };
  for (const LayoutCase& c : cases) {
    SetScreen(c.screenW, c.screenH);
    canvas->matchWidthOrHeight = c.match;
    GameObject* go = Element(c.name, nullptr, c.position, c.size, c.anchorMin, c.anchorMax, c.pivot);
    ExpectRect(go->GetComponent<RectTransform>()->GetScreenRect(), c.expected, c.name);
  }
}

TEST_F(LayoutTest, ChildrenLayOutInTheirParentAndFollowItsScale) {
  GameObject* panel = Element("Panel", nullptr, {0, 0}, {400, 400});  // canvas (760,340)-(1160,740)
  // The panel's bottom-right corner is (1160, 340); a centred 50x50 child starts 25 left of and
  // below it.
  GameObject* corner = Element("Corner", panel, {0, 0}, {50, 50}, {1, 0}, {1, 0});
  ExpectRect(corner->GetComponent<RectTransform>()->GetScreenRect(), {1135, 315, 50, 50}, "child at corner");
  GameObject* fill = Element("Fill", panel, {0, 0}, {-20, -20}, {0, 0}, {1, 1});
  ExpectRect(fill->GetComponent<RectTransform>()->GetScreenRect(), {770, 350, 380, 380}, "stretched child");

  // Scale swells about the pivot and carries the children along.
  panel->transform.localScale = {1.5f, 1.5f, 1};
  // 400 * 1.5 = 600, still centred on (960, 540).
  ExpectRect(panel->GetComponent<RectTransform>()->GetScreenRect(), {660, 240, 600, 600}, "scaled panel");
  // The child's centre was (200, -200) from the panel's pivot and moves to (300, -300), so it is
  // now at (1260, 240) and 75 wide.
  ExpectRect(corner->GetComponent<RectTransform>()->GetScreenRect(), {1222.5f, 202.5f, 75, 75}, "scaled child");
}

TEST_F(LayoutTest, RotationTurnsTheHitAreaAboutThePivot) {
  GameObject* bar = Element("Bar", nullptr, {0, 0}, {400, 40});
  auto* rt = bar->GetComponent<RectTransform>();
  // The bar reaches 200 to each side but only 20 up and down, so the two points swap results after
  // the quarter turn.
  EXPECT_TRUE(rt->Contains({960 + 150, 540}));
  EXPECT_FALSE(rt->Contains({960, 540 + 150}));
  bar->transform.localRotation = Quaternion::Euler(0, 0, 90);
  EXPECT_FALSE(rt->Contains({960 + 150, 540}));
  EXPECT_TRUE(rt->Contains({960, 540 + 150}));
  ExpectRect(rt->GetScreenRect(), {940, 340, 40, 400}, "turned bounds");
}

TEST_F(LayoutTest, SetScreenPositionPutsThePivotOnThePoint) {
  SetScreen(1280, 720);
  GameObject* panel = Element("Panel", nullptr, {200, 100}, {400, 300}, {0, 0}, {0, 0});
  panel->transform.localScale = {2, 2, 1};
  GameObject* marker = Element("Marker", panel, {0, 0}, {40, 40}, {0, 1}, {0, 1}, {0.5f, 0.5f});
  auto* rt = marker->GetComponent<RectTransform>();
  // The call has to work back through the canvas scale of 2/3, the panel's scale of 2 and the
  // anchor at the panel's top-left corner.
  rt->SetScreenPosition({321, 123});
  Vector2 c = rt->GetScreenRect().center();
  EXPECT_NEAR(c.x, 321, 0.01f);
  EXPECT_NEAR(c.y, 123, 0.01f);
  EXPECT_NEAR(rt->GetScreenRect().width, 40 * 2 * (2.0f / 3.0f), 0.01f);
}

TEST_F(LayoutTest, CanvasScaleFactorAndSize) {
  SetScreen(1280, 720);
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(canvas->size().x, 1920, 0.01f);
  EXPECT_NEAR(canvas->size().y, 1080, 0.01f);
  SetScreen(2340, 1080);  // a long phone: wider than the reference
  float s = canvas->scaleFactor();
  // The height matches the reference, so the even blend leaves the root of the width ratio, about
  // 1.104. The canvas is then about 2120 units wide, not 1920.
  EXPECT_NEAR(s, std::sqrt(2340.0f / 1920.0f), 1e-4f);
  EXPECT_NEAR(canvas->size().x * s, 2340, 0.01f);
}
