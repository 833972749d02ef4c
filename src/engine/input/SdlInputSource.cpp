/*
 * Translate is the one way in: it switches on the SDL event type, maps the raw code through a
 * lookup helper and appends the resulting InputEvents to the caller's vector. The lookups answer
 * with a sentinel (KeyCode::None, -1 or count) for input the engine has no name for, and Translate
 * drops the event when it sees one. Two lists carry state from call to call: the fingers now down,
 * so that motion and release keep the id given at the press, and the open gamepads. Events must
 * therefore be passed in the order SDL reports them.
 */
#include "engine/input/SdlInputSource.h"

#include <algorithm>

#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"

namespace velmora {

namespace {

using K = InputEvent::Kind;

// Letters and digits are mapped by their offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
// in unbroken runs: SDLK_c is 2 past SDLK_a and becomes A + 2. SDL keycodes follow the keyboard
// layout, not the key's place on the board.
KeyCode KeyFor(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    // Both Enter keys become Return, so later code cannot tell them apart.
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_F1: return KeyCode::F1;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_F12: return KeyCode::F12;
    default: return KeyCode::None;
  }
}

// SDL numbers the middle button before the right one, while here right is 1 and middle is 2, so
// the value cannot simply be shifted down by one. Side buttons give -1.
int MouseButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Window points to screen pixels (they differ on high-density displays).
Vector2 MousePixels(uint32_t windowId, int x, int y) {
  // The scale stays 1 when the window no longer exists or reports a zero size, which also avoids
  // dividing by zero.
  float sx = 1, sy = 1;
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(Screen::width) / static_cast<float>(ww);
      sy = static_cast<float>(Screen::height) / static_cast<float>(wh);
    }
  }
  // The y axis is flipped after scaling. In an 800x600 window with a 1600x1200 screen, the point
  // (100, 50) becomes (200, 1200 - 100) = (200, 1100).
  return {static_cast<float>(x) * sx, static_cast<float>(Screen::height) - static_cast<float>(y) * sy};
}

// Finger positions arrive as fractions of the window, so no window size is needed: on a 1600x1200
// screen (0.25, 0.25) becomes (400, 900).
Vector2 FingerPixels(float nx, float ny) {
  return {nx * static_cast<float>(Screen::width), (1.0f - ny) * static_cast<float>(Screen::height)};
}

using PAD_BUTTON = InputEvent::PAD_BUTTON;
using PAD_AXIS = InputEvent::PAD_AXIS;

// The value count stands for a button that is not tracked, such as a stick click; callers must
// test for it before using the result as a button.
PAD_BUTTON PadButtonFor(uint8_t b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PAD_BUTTON::a;
    case SDL_CONTROLLER_BUTTON_B: return PAD_BUTTON::b;
    case SDL_CONTROLLER_BUTTON_X: return PAD_BUTTON::x;
    case SDL_CONTROLLER_BUTTON_Y: return PAD_BUTTON::y;
    case SDL_CONTROLLER_BUTTON_BACK: return PAD_BUTTON::back;
    case SDL_CONTROLLER_BUTTON_START: return PAD_BUTTON::start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PAD_BUTTON::left_shoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PAD_BUTTON::right_shoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PAD_BUTTON::dpad_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PAD_BUTTON::dpad_down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PAD_BUTTON::dpad_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PAD_BUTTON::dpad_right;
    default: return PAD_BUTTON::count;
  }
}

PAD_AXIS PadAxisFor(uint8_t a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PAD_AXIS::left_x;
    case SDL_CONTROLLER_AXIS_LEFTY: return PAD_AXIS::left_y;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PAD_AXIS::right_x;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PAD_AXIS::right_y;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PAD_AXIS::trigger_left;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PAD_AXIS::trigger_right;
    default: return PAD_AXIS::count;
  }
}

}  // namespace

// Pads that were unplugged have already been closed and taken off the list, so what remains here
// is closed exactly once.
SdlInputSource::~SdlInputSource() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

// Returns the id already held by this SDL finger. For an unknown finger it assigns one if create
// is set, and otherwise returns -1.
int SdlInputSource::FingerIdFor(SDL_FingerID sdlId, bool create) {
  for (const Finger& f : fingers_)
    if (f.sdl == sdlId) return f.id;
  if (!create) return -1;
  // Counts up from 0 until no held finger has the id: with 0 and 2 in use, the new finger gets 1.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  fingers_.push_back({sdlId, id});
  return id;
}

void SdlInputSource::FreeFinger(SDL_FingerID sdlId) {
  std::erase_if(fingers_, [sdlId](const Finger& f) { return f.sdl == sdlId; });
}

void SdlInputSource::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      bool down = e.type == SDL_FINGERDOWN;
      // Only a press may create an id. Motion or release of a finger that is not on the list, for
      // example one forgotten when focus was lost, gives -1 and is ignored.
      int id = FingerIdFor(e.tfinger.fingerId, down);
      if (id < 0) return;
      Vector2 p = FingerPixels(e.tfinger.x, e.tfinger.y);
      K kind = down ? K::TouchDown : e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
      out.push_back({kind, id, p, true});
      // The TouchUp above already carries the id; from here on the next press may take it again.
      if (e.type == SDL_FINGERUP) FreeFinger(e.tfinger.fingerId);
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      out.push_back({K::MouseMove, 0, MousePixels(e.motion.windowID, e.motion.x, e.motion.y), true});
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      int b = MouseButton(e.button.button);
      if (b < 0) return;
      Vector2 p = MousePixels(e.button.windowID, e.button.x, e.button.y);
      // The move goes first so that the pointer is already at the click position when the button
      // changes, even if SDL sent no motion event before it.
      out.push_back({K::MouseMove, 0, p, true});
      out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, b, p, true});
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The system repeats key-down events while a key is held; dropping them leaves one KeyDown
      // for each physical press.
      if (e.key.repeat) return;
      KeyCode k = KeyFor(e.key.keysym.sym);
      if (k == KeyCode::None) return;
      // The integer slot carries the key code here, where touch events put the finger id and mouse
      // events the button.
      out.push_back({e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, static_cast<int>(k), {}, false});
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // In an added event `which` is a device index, as SDL_GameControllerOpen expects. A pad that
      // fails to open is not stored.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
      return;
    case SDL_CONTROLLERDEVICEREMOVED: {
      std::erase_if(pads_, [&](SDL_GameController* pad) {
        // In a removed event `which` is an instance id, not the index from the added event, so it
        // is compared with the id of each open pad's joystick.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which) return false;
        SDL_GameControllerClose(pad);
        return true;
      });
      // Two pads play as one; what the last one held is let go when it leaves.
      if (pads_.empty()) out.push_back({K::PadRemoved, 0, {}, false});
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PAD_BUTTON b = PadButtonFor(e.cbutton.button);
      if (b == PAD_BUTTON::count) return;
      out.push_back({e.type == SDL_CONTROLLERBUTTONDOWN ? K::PadButtonDown : K::PadButtonUp, static_cast<int>(b), {}, false});
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      PAD_AXIS a = PadAxisFor(e.caxis.axis);
      if (a == PAD_AXIS::count) return;
      // The raw range is -32768 to 32767, so the lowest value would divide to slightly below -1
      // and is held there; 16384 gives about 0.5.
      float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
      // SDL's sticks point y down; ours point it up, as the screen's pixels do.
      if (a == PAD_AXIS::left_y || a == PAD_AXIS::right_y) v = -v;
      out.push_back({K::PadAxis, static_cast<int>(a), {v, 0}, false});
      return;
    }
    case SDL_WINDOWEVENT:
      // Releases that happen while another window has focus never reach us.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
          e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        out.push_back({K::ReleaseAll, 0, {}, false});
        // Fingers are forgotten along with the release, so one still resting on the screen is
        // ignored until it is pressed again. Minimising can raise several of these window events,
        // each adding its own ReleaseAll.
        fingers_.clear();
      }
      return;
    default:
      return;
  }
}

}  // namespace velmora
