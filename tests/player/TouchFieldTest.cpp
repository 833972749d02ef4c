// The touch field: what it measures while held, released, and which pointer it follows.
#include "LookFixture.h"

#include "engine/input/Input.h"

using namespace velmora;
using namespace velmora::test;

// Drives the touch field with scripted fingers and a scripted mouse and checks the distance it
// reports for each frame. While pressed, the field reports how far the followed pointer has moved
// since the position it kept from the frame before; otherwise it reports zero. The pointer id of
// the press picks what is followed: an index inside the current touch list means that touch, and
// an id outside it, such as -1, means the mouse. Scripted positions are set before Frame, because
// the field measures during the frame.
TEST_F(LookFixture, NotHeldTheFieldMeasuresNothingEvenWhenFingersMove) {
  ScriptedInput::Touch(0, {100, 100});
  ScriptedInput::MouseMove({50, 50});
  Frame();
  ScriptedInput::Move(0, {150, 120});
  ScriptedInput::MouseMove({90, 90});
  Frame();
  EXPECT_EQ(field->TouchDist, Vector2::zero());
  EXPECT_FALSE(field->Pressed);
}

TEST_F(LookFixture, APressMeasuresEachFramesMoveAndAReleaseStopsItTheNextFrame) {
  FingerDown({100, 100});
  EXPECT_TRUE(field->Pressed);
  EXPECT_EQ(field->TouchDist, Vector2::zero());
  ScriptedInput::Move(0, {110, 95});
  Frame();
  // From (100, 100) to (110, 95) gives (10, -5). The new position then becomes the base, so a
  // finger held still measures zero in the next frame.
  EXPECT_EQ(field->TouchDist, Vector2(10, -5));
  EXPECT_EQ(field->PointerOld, Vector2(110, 95));
  Frame();
  EXPECT_EQ(field->TouchDist, Vector2::zero());  // held still

  // The finger moves another 20 just before the release, and that last move must not be counted.
  ScriptedInput::Move(0, {130, 95});
  Release();
  Frame();
  EXPECT_FALSE(field->Pressed);
  EXPECT_EQ(field->TouchDist, Vector2::zero());
}

struct PointerCase {
  const char* name;
  int pointerId;
  int fingers;        // touches on the screen
  bool followsMouse;  // otherwise the touch at index pointerId
};
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class PointerTest : public LookFixture, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerTest, APointerIdOutsideTheTouchListFollowsTheMouse) {
  const PointerCase& c = GetParam();
  ScriptedInput::MouseMove({500, 500});
  for (int f = 0; f < c.fingers; ++f) ScriptedInput::Touch(f, {100.0f + 100 * f, 100});
  Frame();
  // The touch count decides between finger and mouse, so the case means nothing unless the
  // scripted fingers have already arrived.
  ASSERT_EQ(Input::touchCount(), c.fingers);
  Press(c.pointerId, c.followsMouse ? Vector2(500, 500) : Vector2(100.0f + 100 * c.pointerId, 100));

  ScriptedInput::MouseMove({507, 503});
  // Mouse and fingers move by different amounts, (7, 3) against (-4, 12), so the distance alone
  // tells which one was followed.
  for (int f = 0; f < c.fingers; ++f) ScriptedInput::Move(f, {100.0f + 100 * f - 4, 112});
  Frame();
  EXPECT_EQ(field->TouchDist, c.followsMouse ? Vector2(7, 3) : Vector2(-4, 12));
}

// Id 1 sits on the boundary: with one touch it equals the count and falls to the mouse, with two
// it is the second finger.
INSTANTIATE_TEST_SUITE_P(Pointers, PointerTest,
                         ::testing::Values(PointerCase{"mouse", -1, 1, true},
                                           PointerCase{"pastTheLastTouch", 1, 1, true},
                                           PointerCase{"noTouchesAtAll", 0, 0, true},
                                           PointerCase{"firstTouch", 0, 2, false},
                                           PointerCase{"secondTouch", 1, 2, false}),
                         [](const ::testing::TestParamInfo<PointerCase>& i) { return std::string(i.param.name); });
