/*
 * Queues events through ScriptedInput, ticks the engine and reads the outcome back through the
 * static Input calls. Events are applied during a tick, so each check follows the order queue,
 * Frame, read. One-frame states such as Began or a key's down edge are gone after the next Frame.
 * Pad buttons, the trigger and the left stick come out as keys, while the right stick comes out as
 * a look vector.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"

using namespace velmora;

namespace {

class InputTest : public ::testing::Test {
 protected:
  InputTest() { InputService::Install(engine); }
  void Frame() { engine.Tick(1 / 30.f); }
  Engine engine;
};

// Finds a touch by finger id, because its index in the list can change when another touch ends.
// ADD_FAILURE marks the test failed without stopping it, so the Canceled returned afterwards only
// lets the caller carry on.
TouchPhase PhaseOf(int fingerId) {
  for (const Touch& t : Input::touches())
    if (t.fingerId == fingerId) return t.phase;
  ADD_FAILURE() << "no touch " << fingerId;
  return TouchPhase::Canceled;
}

}  // namespace

TEST_F(InputTest, ATouchBeginsMovesStaysEndsAndIsGone) {
  ScriptedInput::Touch(0, {100, 200});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));

  Frame();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);

  ScriptedInput::Move(0, {130, 190});
  Frame();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Moved);
  // The delta is the new position less the old one: (130, 190) - (100, 200) = (30, -10).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));

  Frame();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

  ScriptedInput::Release(0);
  Frame();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
  // A lifted touch stays listed for one more frame with its last position, so game code can read
  // where it ended.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 190));

  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseQueuedForOneFrameShowOnTwoFrames) {
  // Two quick taps of the same finger between two frames are still two presses.
  ScriptedInput::Tap(0, {10, 10});
  ScriptedInput::Tap(0, {20, 20});
  ScriptedInput::Tap(1, {30, 30});
  // A finger changes phase at most once a frame, so the four events queued for finger 0 take four
  // frames. Finger 1's tap runs alongside and is over before the list is checked for being empty.
  TouchPhase expected0[] = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended};
  for (TouchPhase want : expected0) {
    Frame();
    EXPECT_EQ(PhaseOf(0), want);
  }
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SecondFingerAndCancel) {
  ScriptedInput::Touch(0, {1, 1});
  ScriptedInput::Touch(1, {2, 2});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  ScriptedInput::Cancel(1);
  Frame();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Canceled);
  Frame();
  // The cancelled touch is reported for one frame and then dropped, leaving finger 0 untouched.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(InputTest, MouseClickInOneFrameIsDownThenUp) {
  EXPECT_FALSE(Input::mousePresent());
  // Click queues the press and the release together; the release waits a frame, or a game polling
  // once a frame could miss the click.
  ScriptedInput::Click({300, 400});
  Frame();
  EXPECT_TRUE(Input::mousePresent());
  EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(7));  // no such button
}

TEST_F(InputTest, KeysHeldAcrossFramesAndPressedForOne) {
  // KeyDown holds Space until the KeyUp below, while PressKey queues both the press and the
  // release of Escape, whose release shows one frame later.
  ScriptedInput::KeyDown(KeyCode::Space);
  ScriptedInput::PressKey(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  ScriptedInput::KeyUp(KeyCode::Space);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::R));
}

TEST(InputServiceTest, ANewEngineStartsWithNothingHeld) {
  {
    Engine first;
    InputService::Install(first);
    ScriptedInput::Touch(0, {5, 5});
    ScriptedInput::KeyDown(KeyCode::R);
    first.Tick(1 / 30.f);
    ASSERT_EQ(Input::touchCount(), 1);
    ScriptedInput::MouseMove({1, 1});  // queued, never applied
  }
  Engine second;
  InputService* service = InputService::Install(second);
  // Installing again on the same engine returns the existing service instead of a second one.
  EXPECT_EQ(InputService::Install(second), service);
  second.Tick(1 / 30.f);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::R));
  // The mouse move was still queued when the first engine went away, so pending events must be
  // dropped as well as held touches and keys.
  EXPECT_FALSE(Input::mousePresent());
}

// A gamepad presses the keys its buttons stand for, once a press, and its analogue controls
// press theirs past a threshold with some slack, so a trigger resting near it does not chatter.
TEST_F(InputTest, PadButtonsTriggerAndLeftStickPressTheKeysTheyStandFor) {
  using B = InputEvent::PAD_BUTTON;
  using A = InputEvent::PAD_AXIS;
  struct Case {
    B button;
    KeyCode key;
  };
  for (Case c : {Case{B::a, KeyCode::Return}, Case{B::b, KeyCode::Escape}, Case{B::x, KeyCode::R},
                 Case{B::y, KeyCode::E}, Case{B::start, KeyCode::P}, Case{B::dpad_left, KeyCode::LeftArrow}}) {
    SCOPED_TRACE(static_cast<int>(c.key));
    ScriptedInput::PressPadButton(c.button);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(c.key));
    EXPECT_FALSE(Input::GetKey(c.key));
  }

  int spaceDowns = 0;
  // With a single threshold at 0.5, the dip to 0.45 would let go and 0.65 would press again,
  // giving three presses instead of two.
  for (float pull : {0.3f, 0.7f, 0.5f, 0.45f, 0.65f, 0.3f, 1.0f}) {
    ScriptedInput::PadAxis(A::trigger_right, pull);
    Frame();
    spaceDowns += Input::GetKeyDown(KeyCode::Space);
  }
  EXPECT_EQ(spaceDowns, 2) << "pressed at 0.7, held through 0.5-0.65, let go at 0.3, pressed at 1";

  // Down and up within one frame still give a press and a release.
  ScriptedInput::PadAxis(A::trigger_right, 0);
  ScriptedInput::PadAxis(A::left_y, 1);
  // Queued before the same Frame as the push, so the return to centre has to wait a frame, as a
  // key's release does.
  ScriptedInput::PadAxis(A::left_y, 0);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::UpArrow));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::UpArrow));

  // Neither control is let go by an event of its own, so only the removal can release these two
  // keys.
  ScriptedInput::PadAxis(A::left_x, -0.9f);
  ScriptedInput::PadButton(B::a, true);
  Frame();
  ASSERT_TRUE(Input::GetKey(KeyCode::LeftArrow) && Input::GetKey(KeyCode::Return));
  ScriptedInput::PadRemoved();
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow)) << "an unplugged pad holds nothing";
  EXPECT_FALSE(Input::GetKey(KeyCode::Return));
}

TEST_F(InputTest, TheRightStickAimsPastADeadZoneAndLetsGoWhenUnpluggedOrTheWindowIsLeft) {
  using A = InputEvent::PAD_AXIS;
  ScriptedInput::PadAxis(A::right_x, 0.1f);
  ScriptedInput::PadAxis(A::right_y, -1.0f);
  Frame();
  // The dead zone works on each axis by itself: y is at full deflection, yet the small x still
  // reads 0.
  EXPECT_EQ(Input::padLook().x, 0) << "inside the dead zone";
  EXPECT_FLOAT_EQ(Input::padLook().y, -1);
  ScriptedInput::PadAxis(A::right_x, 0.5f);
  Frame();
  // Rescaling makes the value start from 0 at the edge of the zone instead of jumping; a zone of
  // 0.2, for example, would turn 0.5 into (0.5 - 0.2) / 0.8 = 0.375.
  EXPECT_GT(Input::padLook().x, 0.3f);
  EXPECT_LT(Input::padLook().x, 0.5f) << "the range past the dead zone is spread over 0..1";
  ScriptedInput::PadRemoved();
  Frame();
  EXPECT_EQ(Input::padLook(), Vector2::zero());
  // Pushes the stick again, so the zero checked last comes from leaving the window and not from
  // the earlier removal.
  ScriptedInput::PadAxis(A::right_x, 1);
  Frame();
  ScriptedInput::LeaveWindow();
  Frame();
  EXPECT_EQ(Input::padLook(), Vector2::zero());
}
