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
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));

  Frame();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

  ScriptedInput::Release(0);
  Frame();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 190));

  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseQueuedForOneFrameShowOnTwoFrames) {
  // Two quick taps of the same finger between two frames are still two presses.
  ScriptedInput::Tap(0, {10, 10});
  ScriptedInput::Tap(0, {20, 20});
  ScriptedInput::Tap(1, {30, 30});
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
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(InputTest, MouseClickInOneFrameIsDownThenUp) {
  EXPECT_FALSE(Input::mousePresent());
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
  EXPECT_EQ(InputService::Install(second), service);
  second.Tick(1 / 30.f);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::R));
  EXPECT_FALSE(Input::mousePresent());
}
