/*
 * Drives Toggle and Slider through scripted touches and direct calls, and compares both the
 * control's own state and what its onValueChanged bindings delivered. The Recorder on a separate
 * object keeps the delivered values in order, so a wrong, missing or repeated call shows up as a
 * different list. Input is queued with ScriptedInput first and takes effect when Frame ticks the
 * engine, so the checks come after a Frame call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class ControlTest : public UiFixture {
 protected:
  ControlTest() {
    receiverObject = engine.CreateGameObject("Receiver");
    receiver = receiverObject->AddComponent<Recorder>();
  }
  GameObject* receiverObject;
  Recorder* receiver;
};

}  // namespace

TEST_F(ControlTest, ToggleClickFlipsAndPassesTheNewValue) {
  GameObject* go = Element("Music", nullptr, {0, 0}, {100, 100});
  go->AddComponent<Image>();
  auto* toggle = go->AddComponent<Toggle>();
  // Bound without an argument, so SetFlag receives the toggle's new value.
  toggle->onValueChanged.AddCall(receiverObject, "SetFlag");
  toggle->onValueChanged.AddCall(receiverObject, "Pick", 7);  // its own argument wins
  // The element is centred on a 1920x1080 canvas, so its middle is (960, 540). A tap needs two
  // frames, one for the press and one for the release.
  ScriptedInput::Tap(0, {960, 540});
  Frame(2);
  EXPECT_FALSE(toggle->isOn);
  ScriptedInput::Tap(0, {960, 540});
  Frame(2);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ(receiver->flags, (std::vector<bool>{false, true}));
  EXPECT_EQ(receiver->picks, (std::vector<int>{7, 7}));

  // Showing a saved state writes the field and runs nothing; SetIsOn runs on a change only.
  toggle->isOn = false;
  // The field is already false here, so this call records nothing and just the next one adds a
  // true.
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);
  EXPECT_EQ(receiver->flags, (std::vector<bool>{false, true, true}));
  toggle->interactable = false;
  ScriptedInput::Tap(0, {960, 540});
  Frame(2);
  EXPECT_TRUE(toggle->isOn);
}

TEST_F(ControlTest, ToggleGraphicShowsWhileOn) {
  GameObject* go = Element("Sfx", nullptr, {0, 0}, {100, 100});
  auto* toggle = go->AddComponent<Toggle>();
  GameObject* mark = Element("Check", go, {0, 0}, {50, 50});
  auto* check = mark->AddComponent<Image>();
  toggle->graphic = check;
  toggle->isOn = false;
  toggle->ApplyVisualState();
  // The toggle hides its graphic through the tint's alpha, which is separate from the enabled
  // flag.
  EXPECT_EQ(check->tint.a, 0);
  EXPECT_TRUE(check->enabled());  // the game's own enabled flag is left alone
  toggle->isOn = true;
  toggle->ApplyVisualState();
  EXPECT_EQ(check->tint.a, 1);
}

TEST_F(ControlTest, SliderFollowsThePressAndTheDrag) {
  // A 400-wide track from canvas x 760 to 1160, with a fill and a handle.
  GameObject* go = Element("Sensibility", nullptr, {0, 0}, {400, 40});
  go->AddComponent<Image>();
  auto* slider = go->AddComponent<Slider>();
  slider->minValue = 1;
  slider->maxValue = 5;
  slider->value = 1;
  // The anchors form a full-height column of zero width at the left edge; the slider widens it by
  // moving anchorMax.x.
  GameObject* fill = Element("Fill", go, {0, 0}, {0, 0}, {0, 0}, {0, 1});
  GameObject* handle = Element("Handle", go, {0, 0}, {30, 60});
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  slider->onValueChanged.AddCall(receiverObject, "SetLevel");

  // Pixel 1060 is 300 of 400 along, so the value is 1 + 0.75 * (5 - 1) = 4.
  ScriptedInput::Touch(0, {760 + 300, 540});  // 75% along
  Frame();
  EXPECT_FLOAT_EQ(slider->value, 4);
  ScriptedInput::Move(0, {760 + 100, 600});  // 25%, off the track vertically: still dragging
  Frame();
  EXPECT_FLOAT_EQ(slider->value, 2);
  ScriptedInput::Move(0, {2000, 600});  // past the end
  Frame();
  EXPECT_FLOAT_EQ(slider->value, 5);
  ScriptedInput::Release(0);
  Frame();
  ScriptedInput::Touch(0, {1000, 900});  // nowhere near: no change
  Frame();
  EXPECT_EQ(receiver->levels, (std::vector<float>{4, 2, 5}));
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1);
  EXPECT_FLOAT_EQ(handle->GetComponent<RectTransform>()->anchorMin.x, 1);

  slider->wholeNumbers = true;
  // 2.6 rounds to 3, which lies (3 - 1) / (5 - 1) = 0.5 along the track.
  slider->SetValue(2.6f);
  EXPECT_FLOAT_EQ(slider->value, 3);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.5f);
  slider->value = 1;  // written directly: no binding runs
  EXPECT_EQ(receiver->levels, (std::vector<float>{4, 2, 5, 3}));
  for (float bad : {std::nanf(""), INFINITY, -INFINITY}) slider->SetValue(bad);
  EXPECT_FLOAT_EQ(slider->value, 1) << "a value that is not finite is no setting";
  EXPECT_EQ(receiver->levels, (std::vector<float>{4, 2, 5, 3}));
}

TEST_F(ControlTest, ADisabledSliderDoesNotMove) {
  GameObject* go = Element("Slider", nullptr, {0, 0}, {400, 40});
  go->AddComponent<Image>();
  auto* slider = go->AddComponent<Slider>();
  slider->interactable = false;
  // The touch lands on the track, which ends at x 1160, so only the interactable flag keeps the
  // value at 0.
  ScriptedInput::Touch(0, {1100, 540});
  Frame();
  EXPECT_FLOAT_EQ(slider->value, 0);
}
