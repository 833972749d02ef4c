// A gamepad, driven by scripted pad events through the same input step as SDL's: the right
// stick aims through the drag's look, the trigger fires, x reloads, start pauses, and the
// d-pad and a walk the menu into level 1 and the lose panel back to the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystemService.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "level/GameController.h"
#include "engine/render/Screen.h"
#include "player/FirstPersonController.h"
#include "player/FixedTouchField.h"
#include "player/ShootingController.h"
#include "scene/GameSceneFixture.h"

using namespace velmora;
using namespace velmora::test;
using PAD_BUTTON = InputEvent::PAD_BUTTON;
using PAD_AXIS = InputEvent::PAD_AXIS;

namespace {

class GamepadTest : public GameSceneFixture {
 protected:
  void Boot(int level) {
    ASSERT_TRUE(LoadScene(0));
    Frame(30);  // the main panel swells in
    if (level == 0) return;
    engine.LoadScene(level);
    Frame(3);
    ASSERT_EQ(engine.activeSceneIndex, level);
  }
  FocusNavigator& focus() { return engine.GetService<EventSystemService>()->focus(); }
  void Press(PAD_BUTTON b) {
    ScriptedInput::PressPadButton(b);
    Frame(2);
  }
  // The active button of that name under `within` (a path), as the player sees it.
  Button* Shown(const std::string& name, const std::string& within = "") {
    for (Button* b : engine.FindObjectsOfType<Button>()) {
      if (b->gameObject->name != name) continue;
      for (Transform* t = &b->gameObject->transform; t; t = t->parent())
        if (within.empty() || t->gameObject->name == within) return b;
    }
    return nullptr;
  }
  // Steps the d-pad toward `target` until the focus is on it, as a player would.
  void WalkTo(Button* target) {
    ASSERT_NE(target, nullptr);
    for (int step = 0; step < 12 && focus().focused() != target; ++step) {
      PAD_BUTTON way = PAD_BUTTON::dpad_down;
      if (focus().focused()) {
        Vector2 from = focus().focused()->GetComponent<RectTransform>()->GetScreenRect().center();
        Vector2 d = target->GetComponent<RectTransform>()->GetScreenRect().center() - from;
        if (std::abs(d.y) >= std::abs(d.x)) way = d.y > 0 ? PAD_BUTTON::dpad_up : PAD_BUTTON::dpad_down;
        else way = d.x > 0 ? PAD_BUTTON::dpad_right : PAD_BUTTON::dpad_left;
      }
      Press(way);
    }
    ASSERT_EQ(focus().focused(), target) << target->gameObject->name;
    EXPECT_TRUE(focus().ringShown());
  }
  float Yaw() { return engine.FindWithTag("Player")->transform.localRotation.eulerAngles().y; }
  // Degrees turned to the right since `from`.
  float Turned(float from) { return std::remainder(Yaw() - from, 360.0f); }
};

}  // namespace

TEST_F(GamepadTest, TheDpadAndAWalkTheMenuIntoLevelOneAndTheLosePanelBackToTheMenu) {
  Boot(0);
  EXPECT_FALSE(focus().ringShown()) << "no ring until the player walks with the pad";
  WalkTo(Shown("PlayButton"));
  Press(PAD_BUTTON::a);
  Frame(20);
  WalkTo(Shown("Level1Button"));
  Press(PAD_BUTTON::a);
  for (int i = 0; i < 60 && engine.activeSceneIndex != 1; ++i) Frame(1);
  ASSERT_EQ(engine.activeSceneIndex, 1);
  Frame(3);

  engine.FindObjectOfType<GameController>()->LoseGame();
  Frame(40);
  WalkTo(Shown("MenuButton", "LosePanel"));
  Press(PAD_BUTTON::a);
  for (int i = 0; i < 60 && engine.activeSceneIndex != 0; ++i) Frame(1);
  EXPECT_EQ(engine.activeSceneIndex, 0) << "the lose panel's menu button took the press";

  // A click hides the ring again; the pointer player's screen is as it always was.
  ScriptedInput::Click({5, 5});
  Frame(2);
  EXPECT_FALSE(focus().ringShown());
}

TEST_F(GamepadTest, TheRightStickAimsLikeADragScaledByTheSavedSensitivity) {
  store.SaveFloat("Sensibility", 0.2f);
  Boot(1);
  auto* fps = engine.FindWithTag("Player")->GetComponent<FirstPersonController>();
  fps->m_MouseLook.smooth = false;
  // The ride holds still, so only the look turns the view.
  engine.FindObjectOfType<GameController>()->SetEnabled(false);
  RunSeconds(3);  // a turn the ride began runs out
  fps->canRotate = true;
  float start = Yaw();
  ScriptedInput::PadAxis(PAD_AXIS::right_x, 0.1f);  // inside the dead zone
  Frame(10);
  EXPECT_NEAR(Turned(start), 0, 1e-3f);
  ScriptedInput::PadAxis(PAD_AXIS::right_x, 1.0f);
  Frame(10);
  float turned = Turned(start);
  // Ten frames of a full stick are ten frames' worth of the stick's drag through the look.
  float expected = 10 * FixedTouchField::StickPixels({1, 0}, 1 / 30.f, static_cast<float>(Screen::height)).x * 0.2f;
  EXPECT_NEAR(turned, expected, 0.05f * expected);
  ScriptedInput::PadAxis(PAD_AXIS::right_x, 0.5f);
  float at = Yaw();
  Frame(10);
  float half = Turned(at);
  EXPECT_GT(half, 0);
  EXPECT_LT(half, expected * 0.5f) << "the response curve: half a stick turns well under half as fast";
  ScriptedInput::PadRemoved();  // unplugged with the stick held: the view stops
  Frame(2);
  at = Yaw();
  Frame(10);
  EXPECT_NEAR(Turned(at), 0, 1e-3f);
}

TEST_F(GamepadTest, TheTriggerFiresXReloadsAndStartPausesAndResumes) {
  Boot(1);
  auto* gun = engine.FindObjectOfType<ShootingController>();
  ASSERT_NE(gun, nullptr);
  for (int pull = 1; pull <= 3; ++pull) {
    ScriptedInput::PadAxis(PAD_AXIS::trigger_right, 1.0f);
    Frame(1);
    ScriptedInput::PadAxis(PAD_AXIS::trigger_right, 0.5f);  // not yet let go: no second shot
    Frame(1);
    ScriptedInput::PadAxis(PAD_AXIS::trigger_right, 0.0f);
    Frame(10);
    EXPECT_EQ(gun->totalBullets, ShootingController::MAX_BULLETS - pull);
  }
  Press(PAD_BUTTON::x);
  Frame(60);
  EXPECT_EQ(gun->totalBullets, ShootingController::MAX_BULLETS);

  Press(PAD_BUTTON::start);
  EXPECT_EQ(engine.time.timeScale, 0);
  EXPECT_TRUE(engine.Find("/HUD/PausePanel")->activeSelf());
  Press(PAD_BUTTON::start);
  EXPECT_EQ(engine.time.timeScale, 1);
  EXPECT_FALSE(engine.Find("/HUD/PausePanel")->activeSelf());
}
