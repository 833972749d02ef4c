// The look area and a hold button on a real canvas: the UI's pointer events reach them from
// fingers and from the desktop mouse.
#include <gtest/gtest.h>

#include "LookFixture.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystemService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/FixedButton.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The look area covers the right half of a 1280x720 screen; a hold button sits bottom-left.
class ScreenControlsTest : public LookFixture {
 protected:
  ScreenControlsTest() {
    // Screen's size is static state shared by the whole test program, so the destructor must put
    // the old values back or later tests would run at 1280x720.
    savedW = Screen::width;
    savedH = Screen::height;
    Screen::width = 1280;
    Screen::height = 720;
    EventSystemService::Install(engine);
    GameObject* canvasObject = engine.CreateGameObject("HUD");
    canvasObject->AddComponent<Canvas>()->referenceResolution = {1280, 720};

    // The anchors span half to full width and the full height, so on this canvas the area covers x
    // from 640 to 1280: a touch at x 900 lands on it, one at x 300 does not.
    GameObject* area = Area("LookArea", canvasObject, {0.5f, 0}, {1, 1});
    area->GetComponent<Image>()->color = Color(1, 1, 1, 0);  // invisible, still hit
    areaField = area->AddComponent<FixedTouchField>();
    // LookFixture wired the relay to its own field, which has no rectangle on a canvas; from here
    // drags have to arrive through the UI's pointer events instead of Press.
    relay->TouchField = areaField;

    // A tenth of the width by a fifth of the height: 128x144 pixels from the corner.
    button = Area("HoldButton", canvasObject, {0, 0}, {0.1f, 0.2f})->AddComponent<FixedButton>();
  }
  ~ScreenControlsTest() override {
    Screen::width = savedW;
    Screen::height = savedH;
  }
  GameObject* Area(const char* name, GameObject* canvas, Vector2 anchorMin, Vector2 anchorMax) {
    GameObject* go = engine.CreateGameObject(name, &canvas->transform);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    // With no extra size the rectangle is exactly the box between its anchors.
    rt->sizeDelta = {0, 0};
    go->AddComponent<Image>();
    return go;
  }

  FixedTouchField* areaField = nullptr;
  FixedButton* button = nullptr;
  int savedW = 0, savedH = 0;
};

TEST_F(ScreenControlsTest, AFingerDraggedOnTheLookAreaTurnsTheView) {
  ScriptedInput::Touch(0, {900, 300});
  Frame();
  ASSERT_TRUE(areaField->Pressed);
  ScriptedInput::Move(0, {910, 300});
  // One frame for the field to measure the drag, one for the relay to pass it on, one for the look
  // to apply it: 10 pixels at 2 degrees each make 20.
  Frame(3);
  EXPECT_NEAR(YawOf(player->transform.localRotation), 20, 1e-3f);
  ScriptedInput::Release(0);
  Frame();
  EXPECT_FALSE(areaField->Pressed);
}

TEST_F(ScreenControlsTest, OnDesktopAMouseDragOnTheLookAreaTurnsTheView) {
  // The pointer is placed a frame before the button goes down, so the jump to the start is not
  // part of the drag.
  ScriptedInput::MouseMove({900, 300});
  Frame();
  ScriptedInput::MouseDown();
  Frame();
  ASSERT_TRUE(areaField->Pressed);
  // 5 pixels left give -10 degrees of yaw, 10 pixels up give -20 of pitch, negative being up.
  ScriptedInput::MouseMove({895, 310});
  Frame(3);
  EXPECT_NEAR(YawOf(player->transform.localRotation), -10, 1e-3f);
  EXPECT_NEAR(PitchOf(camera->localRotation), -20, 1e-3f);
  ScriptedInput::MouseUp();
  Frame();
  ScriptedInput::MouseMove({700, 310});  // moving without the button turns nothing
  Frame(3);
  EXPECT_NEAR(YawOf(player->transform.localRotation), -10, 1e-3f);
}

TEST_F(ScreenControlsTest, ADragCutShortByAHiddenHudDoesNotLeaveTheLookHeld) {
  // A boss sequence hides the HUD and takes the player away while the mouse drags the view;
  // the button comes up meanwhile, and the release goes nowhere.
  GameObject* hud = areaField->gameObject->transform.parent()->gameObject;
  ScriptedInput::MouseMove({900, 300});
  Frame();
  ScriptedInput::MouseDown();
  Frame();
  ASSERT_TRUE(areaField->Pressed);
  hud->SetActive(false);
  player->SetActive(false);
  Frame();
  ScriptedInput::MouseUp();
  ScriptedInput::MouseMove({400, 500});
  Frame(3);
  hud->SetActive(true);
  player->SetActive(true);
  Frame();
  const float yaw = YawOf(player->transform.localRotation);
  ScriptedInput::MouseMove({700, 310});  // back in the game, the button still up
  Frame(3);
  EXPECT_FALSE(areaField->Pressed);
  EXPECT_NEAR(YawOf(player->transform.localRotation), yaw, 1e-3f) << "the view follows a mouse that holds nothing";
  EXPECT_NEAR(yaw, 0, 1e-3f) << "nor jumps to where the mouse went meanwhile";
}

TEST_F(ScreenControlsTest, AFingerOutsideTheLookAreaTurnsNothing) {
  ScriptedInput::Touch(0, {300, 400});
  Frame();
  ScriptedInput::Move(0, {350, 400});
  Frame(3);
  EXPECT_FALSE(areaField->Pressed);
  EXPECT_NEAR(YawOf(player->transform.localRotation), 0, 1e-3f);
}

TEST_F(ScreenControlsTest, AHoldButtonIsPressedFromTheTouchUntilTheRelease) {
  // The second finger's index, on a point inside the button's 128x144 pixels and outside the look
  // area.
  ScriptedInput::Touch(1, {60, 60});
  Frame();
  EXPECT_TRUE(button->Pressed);
  Frame(5);
  EXPECT_TRUE(button->Pressed);
  ScriptedInput::Release(1);
  Frame();
  EXPECT_FALSE(button->Pressed);
  EXPECT_FALSE(areaField->Pressed);
}

}  // namespace
