/*
 * Passes SDL events to SdlInputSource::Translate and checks the InputEvents that come out. Most
 * tests build the events by hand; the last attaches a virtual controller and polls SDL's own
 * queue. The source remembers things between calls, such as which finger holds which small id, so
 * the order of events within a test matters. The fixture sets a 1000 by 500 screen, which the
 * expected pixel positions depend on.
 */
#include <gtest/gtest.h>

#include "engine/input/KeyCode.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/Screen.h"

using namespace velmora;
using K = InputEvent::Kind;

namespace {

// SDL gives finger positions as fractions of the window, with y running down from the top. The
// touch id defaults to an ordinary device, and a test can pass SDL_MOUSE_TOUCHID to imitate a
// touch made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class SdlInputSourceTest : public ::testing::Test {
 protected:
  // The screen size is static and shared with other tests, so the old values are kept here and put
  // back by the destructor.
  SdlInputSourceTest() : savedW(Screen::width), savedH(Screen::height) {
    Screen::width = 1000;
    Screen::height = 500;
  }
  ~SdlInputSourceTest() override {
    Screen::width = savedW;
    Screen::height = savedH;
  }
  // Each call returns only its own events, while the source keeps its state from one call to the
  // next.
  std::vector<InputEvent> Translate(const SDL_Event& e) {
    std::vector<InputEvent> out;
    source.Translate(e, out);
    return out;
  }
  SdlInputSource source;
  int savedW, savedH;
};

}  // namespace

TEST_F(SdlInputSourceTest, FingersGetSmallIdsAndPixelsFromTheBottomLeft) {
  auto a = Translate(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.2f));
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].kind, K::TouchDown);
  EXPECT_EQ(a[0].id, 0);
  // x is 0.25 * 1000 = 250; y is flipped to count from the bottom, (1 - 0.2) * 500 = 400.
  EXPECT_EQ(a[0].position, Vector2(250, 400));
  EXPECT_EQ(Translate(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f))[0].id, 1);
  EXPECT_EQ(Translate(Finger(SDL_FINGERMOTION, 9001, 0.3f, 0.2f))[0].id, 0);
  auto up = Translate(Finger(SDL_FINGERUP, 9001, 0.3f, 0.2f));
  EXPECT_EQ(up[0].kind, K::TouchUp);
  // The lifted finger's id is free again for the next one; the second finger keeps its own.
  EXPECT_EQ(Translate(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f))[0].id, 0);
  EXPECT_EQ(Translate(Finger(SDL_FINGERMOTION, 77, 0.6f, 0.5f))[0].id, 1);
  EXPECT_TRUE(Translate(Finger(SDL_FINGERMOTION, 12345, 0.6f, 0.5f)).empty()) << "a finger never pressed";
}

TEST_F(SdlInputSourceTest, SyntheticEventsRepeatsAndUnknownKeysAreDropped) {
  // SDL can report a mouse as a touch and a finger as a mouse. Passing on these copies would count
  // one press twice.
  EXPECT_TRUE(Translate(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)).empty());
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.which = SDL_TOUCH_MOUSEID;
  m.button.button = SDL_BUTTON_LEFT;
  EXPECT_TRUE(Translate(m).empty()) << "the mouse SDL makes from a finger";
  m.button.which = 0;
  m.button.x = 100;
  m.button.y = 50;
  auto click = Translate(m);
  // One SDL button event gives two events, the move first, so the pointer is already in place when
  // the press is applied. Its y is 500 - 50 = 450.
  ASSERT_EQ(click.size(), 2u);
  EXPECT_EQ(click[0].kind, K::MouseMove);
  EXPECT_EQ(click[0].position, Vector2(100, 450));
  EXPECT_EQ(click[1].kind, K::MouseDown);
  // SDL counts the left button as 1, the engine as 0.
  EXPECT_EQ(click[1].id, 0);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_r;
  auto r = Translate(key);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].id, static_cast<int>(KeyCode::R));
  // SDL sets repeat on the key-downs it sends while a key is held; passed on, they would look like
  // new presses.
  key.key.repeat = 1;
  EXPECT_TRUE(Translate(key).empty());
  key.key.repeat = 0;
  key.key.keysym.sym = SDLK_F7;
  EXPECT_TRUE(Translate(key).empty());
}

TEST_F(SdlInputSourceTest, LosingFocusOrMinimisingReleasesEverything) {
  for (auto windowEvent : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
    SCOPED_TRACE(windowEvent);
    Translate(Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = static_cast<uint8_t>(windowEvent);
    auto out = Translate(focus);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, K::ReleaseAll);
    // Finger 4 was never lifted, so id 0 here shows that losing the window also freed the finger
    // ids. Otherwise finger 8 would get 1.
    auto next = Translate(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f));
    EXPECT_EQ(next[0].id, 0);
    Translate(Finger(SDL_FINGERUP, 8, 0.5f, 0.5f));
  }
  SDL_Event gained{};
  gained.type = SDL_WINDOWEVENT;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  EXPECT_TRUE(Translate(gained).empty());
}

TEST_F(SdlInputSourceTest, ControllerButtonsAndAxesBecomePadEventsWithTheSticksYUp) {
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  auto out = Translate(button);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, K::PadButtonDown);
  EXPECT_EQ(out[0].id, static_cast<int>(InputEvent::PAD_BUTTON::start));
  button.cbutton.button = SDL_CONTROLLER_BUTTON_GUIDE;  // the system's, not the game's
  EXPECT_TRUE(Translate(button).empty());

  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
  axis.caxis.value = -32768;  // pushed up, in SDL's y-down terms
  out = Translate(axis);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, K::PadAxis);
  EXPECT_EQ(out[0].id, static_cast<int>(InputEvent::PAD_AXIS::right_y));
  // The axis value travels in position.x. SDL's range is lopsided, -32768 to 32767, and both ends
  // must come to 1: dividing -32768 by 32767 would give about 1.00003, too far off for
  // EXPECT_FLOAT_EQ.
  EXPECT_FLOAT_EQ(out[0].position.x, 1);
  axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  axis.caxis.value = 32767;
  EXPECT_FLOAT_EQ(Translate(axis)[0].position.x, 1);

  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // No controller was opened in this test, so this id matches none, and the removal is still
  // reported.
  removed.cdevice.which = 7;
  out = Translate(removed);
  ASSERT_EQ(out.size(), 1u) << "with no pad left, what it held is let go";
  EXPECT_EQ(out[0].kind, K::PadRemoved);
}

// A controller plugged in through SDL's virtual joystick: the source opens it as SDL reports it,
// its button and stick arrive as pad events, and unplugging it lets go of everything.
TEST_F(SdlInputSourceTest, AVirtualControllerIsOpenedReadAndLetGoWhenUnplugged) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  std::vector<InputEvent> out;
  // The update makes SDL read the virtual device and queue its changes; the loop then empties the
  // queue into the source, adding to out until a test step clears it.
  auto pump = [&] {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) source.Translate(e, out);
  };
  pump();  // the device arrives and is opened
  // SDL_JoystickFromInstanceID finds only joysticks that are already open, and the test opens none
  // itself, so a non-null result means the source did.
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(stick, nullptr) << "the source opened the controller";
  out.clear();
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  pump();
  // Searches by kind and id instead of by position, since one pump can bring several events.
  auto has = [&](K kind, int id) {
    for (const InputEvent& e : out)
      if (e.kind == kind && e.id == id) return true;
    return false;
  };
  EXPECT_TRUE(has(K::PadButtonDown, static_cast<int>(InputEvent::PAD_BUTTON::x)));
  EXPECT_TRUE(has(K::PadAxis, static_cast<int>(InputEvent::PAD_AXIS::right_x)));
  out.clear();
  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_TRUE(has(K::PadRemoved, 0));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
