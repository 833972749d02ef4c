/*
 * Turns a frame's raw events into the touch, mouse and key state that the static getters read.
 * ApplyFrame clears the last frame's changes, puts carried events ahead of the new ones, has
 * Expand rewrite pad events as key events, and offers the result to Apply in order. When Apply
 * returns false the event has to wait, and ApplyFrame carries it, with later events of the same
 * source, to the next frame. The state is one process-wide object, so ApplyFrame must run once per
 * frame before game code reads it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <utility>

namespace velmora {

namespace {

constexpr int kButtons = 3;
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// held lasts from press to release; down and up mark only the frame of the change, until the next
// ApplyFrame clears them.
struct Held {
  bool held = false, down = false, up = false;
  bool taken = false;  // a key's press already used by one on-screen button this frame
};

struct State {
  std::vector<Touch> touches;
  Vector3 mouse;
  bool mousePresent = false;
  bool windowLeft = false;
  std::array<float, static_cast<size_t>(InputEvent::PAD_AXIS::count)> padAxes{};
  // Keys held down by the pad's analogue controls (trigger, left stick), so that each crossing
  // of the threshold is one press and one release.
  std::array<bool, 5> padAnalogueHeld{};  // right trigger, left stick up, down, left, right
  std::array<Held, kButtons> buttons;
  std::array<Held, kKeys> keys;
  std::vector<InputEvent> carried;  // releases held back to the next frame
};

State& S() {
  static State state;
  return state;
}

// One source of presses: a finger, a mouse button or a key.
using Source = std::pair<int, int>;  // (0 touch / 1 button / 2 key, id)

// The first number keeps finger 1, mouse button 1 and key code 1 apart. Kinds that belong to no
// single press, such as MouseMove and ReleaseAll, give -1 and never queue behind a waiting event.
Source SourceOf(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::TouchDown: case K::TouchMove: case K::TouchUp: case K::TouchCancel: return {0, e.id};
    case K::MouseDown: case K::MouseUp: return {1, e.id};
    case K::KeyDown: case K::KeyUp: return {2, e.id};
    default: return {-1, 0};
  }
}

Touch* FindTouch(int id) {
  for (Touch& t : S().touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}

bool Ended(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

Held* ButtonSlot(int b) { return b >= 0 && b < kButtons ? &S().buttons[static_cast<size_t>(b)] : nullptr; }
// Code 0 is KeyCode::None, so it gets no slot and events for it do nothing.
Held* KeySlot(int k) {
  return k > 0 && static_cast<size_t>(k) < kKeys ? &S().keys[static_cast<size_t>(k)] : nullptr;
}

using PAD_BUTTON = InputEvent::PAD_BUTTON;
using PAD_AXIS = InputEvent::PAD_AXIS;

constexpr float kPressAt = 0.6f, kReleaseAt = 0.4f;  // analogue controls as keys, with hysteresis
constexpr float kLookDeadZone = 0.15f;

// The key an analogue control holds while it is pushed past kPressAt (let go under kReleaseAt).
void AnalogueKey(size_t slot, float amount, KeyCode key, std::vector<InputEvent>& out) {
  State& s = S();
  bool held = s.padAnalogueHeld[slot];
  if (!held && amount >= kPressAt) {
    s.padAnalogueHeld[slot] = true;
    out.push_back({InputEvent::Kind::KeyDown, static_cast<int>(key), {}, false});
  } else if (held && amount <= kReleaseAt) {
    s.padAnalogueHeld[slot] = false;
    out.push_back({InputEvent::Kind::KeyUp, static_cast<int>(key), {}, false});
  }
}

void SetPadAxis(int axis, float value, std::vector<InputEvent>& out) {
  State& s = S();
  // The finite check comes before the clamp, because std::clamp lets a NaN through.
  if (axis < 0 || axis >= static_cast<int>(PAD_AXIS::count) || !std::isfinite(value)) return;
  s.padAxes[static_cast<size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
  float x = s.padAxes[static_cast<size_t>(PAD_AXIS::left_x)], y = s.padAxes[static_cast<size_t>(PAD_AXIS::left_y)];
  AnalogueKey(0, s.padAxes[static_cast<size_t>(PAD_AXIS::trigger_right)], KeyCode::Space, out);
  AnalogueKey(1, y, KeyCode::UpArrow, out);
  // Each stick axis feeds two slots with opposite signs: y = -0.7 is 0.7 for DownArrow, which
  // presses it, and -0.7 for UpArrow, which lets that go if it was held.
  AnalogueKey(2, -y, KeyCode::DownArrow, out);
  AnalogueKey(3, -x, KeyCode::LeftArrow, out);
  AnalogueKey(4, x, KeyCode::RightArrow, out);
}

// A pad's events become the key events they stand for (the sticks' positions are kept); every
// other event stays as it is.
void Expand(const InputEvent& e, std::vector<InputEvent>& out) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::PadButtonDown:
    case K::PadButtonUp: {
      KeyCode key = e.id >= 0 && e.id < static_cast<int>(PAD_BUTTON::count)
                        ? Input::KeyForPadButton(static_cast<PAD_BUTTON>(e.id)) : KeyCode::None;
      if (key != KeyCode::None)
        out.push_back({e.kind == K::PadButtonDown ? K::KeyDown : K::KeyUp, static_cast<int>(key), {}, false});
      return;
    }
    case K::PadAxis:
      SetPadAxis(e.id, e.position.x, out);
      return;
    case K::PadRemoved:
      // Zeroing the axes releases the keys that the trigger and left stick hold. Each button then
      // gets a KeyUp whether it was pressed or not, since Apply ignores the release of a key that
      // is not held.
      for (int axis = 0; axis < static_cast<int>(PAD_AXIS::count); ++axis) SetPadAxis(axis, 0, out);
      for (int b = 0; b < static_cast<int>(PAD_BUTTON::count); ++b)
        out.push_back({K::KeyUp, static_cast<int>(Input::KeyForPadButton(static_cast<PAD_BUTTON>(b))), {}, false});
      return;
    default:
      out.push_back(e);
  }
}

// Applies one event; false when it has to wait for the next frame.
bool Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  State& s = S();
  switch (e.kind) {
    case K::TouchDown: {
      Touch* t = FindTouch(e.id);
      if (t && Ended(*t)) return false;  // the same finger lifted this frame: press again next frame
      if (t) {                           // a second down of a finger that is down is a move
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // Began outlasts moves within the same frame, so readers still see the press.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        return true;
      }
      s.touches.push_back(Touch{e.id, e.position, Vector2::zero(), TouchPhase::Began});
      return true;
    }
    case K::TouchMove: {
      Touch* t = FindTouch(e.id);
      if (!t) return true;
      if (Ended(*t)) return false;
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return true;
    }
    case K::TouchUp:
    case K::TouchCancel: {
      Touch* t = FindTouch(e.id);
      if (!t || Ended(*t)) return true;
      if (t->phase == TouchPhase::Began) return false;
      // A release without a position, as ScriptedInput sends, ends the touch where it last was.
      if (e.hasPosition) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
      }
      t->phase = e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case K::MouseMove:
      s.mouse = Vector3(e.position.x, e.position.y, 0);
      s.mousePresent = true;
      return true;
    case K::MouseDown:
    case K::KeyDown: {
      Held* h = e.kind == K::MouseDown ? ButtonSlot(e.id) : KeySlot(e.id);
      if (!h) return true;
      // The release already shows this frame; taking the press now would set down and up together.
      if (h->up) return false;
      if (e.kind == K::MouseDown && e.hasPosition) {
        s.mouse = Vector3(e.position.x, e.position.y, 0);
      }
      if (e.kind == K::MouseDown) s.mousePresent = true;
      // A repeated KeyDown for a key that is already held does not count as a new press.
      if (!h->held) h->held = h->down = true;
      return true;
    }
    case K::MouseUp:
    case K::KeyUp: {
      Held* h = e.kind == K::MouseUp ? ButtonSlot(e.id) : KeySlot(e.id);
      if (!h) return true;
      if (h->down) return false;
      if (h->held) {
        h->held = false;
        h->up = true;
      }
      return true;
    }
    case K::PadButtonDown: case K::PadButtonUp: case K::PadAxis: case K::PadRemoved:
      return true;  // expanded into key events before they apply
    case K::ReleaseAll:
      s.windowLeft = true;
      // The axes and the analogue flags are cleared together so that they agree. A trigger still
      // pulled presses its key again at its next report of 0.6 or more.
      s.padAxes = {};
      s.padAnalogueHeld = {};
      for (Touch& t : s.touches)
        if (!Ended(t)) t.phase = TouchPhase::Canceled;
      // Lets go at once instead of waiting: a button or key pressed earlier in the same frame
      // loses its down and shows only its up.
      for (Held& h : s.buttons)
        if (h.held) h = {false, false, true};
      for (Held& h : s.keys)
        if (h.held) h = {false, false, true};
      return true;
  }
  return true;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) { return S().touches[static_cast<size_t>(index)]; }
// This refers to the live list, which the next ApplyFrame changes.
const std::vector<Touch>& Input::touches() { return S().touches; }
Vector3 Input::mousePosition() { return S().mouse; }
bool Input::mousePresent() { return S().mousePresent; }

bool Input::GetMouseButton(int b) { Held* h = ButtonSlot(b); return h && h->held; }
bool Input::GetMouseButtonDown(int b) { Held* h = ButtonSlot(b); return h && h->down; }
bool Input::GetMouseButtonUp(int b) { Held* h = ButtonSlot(b); return h && h->up; }
bool Input::GetKey(KeyCode k) { Held* h = KeySlot(static_cast<int>(k)); return h && h->held; }
bool Input::GetKeyDown(KeyCode k) { Held* h = KeySlot(static_cast<int>(k)); return h && h->down; }
// GetKeyDown is unaffected: taken only turns away later TakeKeyDown calls, until ApplyFrame clears
// it.
bool Input::TakeKeyDown(KeyCode k) {
  Held* h = KeySlot(static_cast<int>(k));
  if (!h || !h->down || h->taken) return false;
  h->taken = true;
  return true;
}
bool Input::windowLeft() { return S().windowLeft; }

Vector2 Input::padLook() {
  const State& s = S();
  auto past = [](float v) {
    float a = std::fabs(v);
    if (a <= kLookDeadZone) return 0.0f;
    // The range beyond the dead zone is stretched back to 0..1, so aiming starts from zero without
    // a jump: 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and 1 gives 1. copysign then restores the
    // direction.
    return std::copysign(std::min(1.0f, (a - kLookDeadZone) / (1 - kLookDeadZone)), v);
  };
  return {past(s.padAxes[static_cast<size_t>(PAD_AXIS::right_x)]), past(s.padAxes[static_cast<size_t>(PAD_AXIS::right_y)])};
}

KeyCode Input::KeyForPadButton(PAD_BUTTON button) {
  switch (button) {
    case PAD_BUTTON::a: return KeyCode::Return;
    case PAD_BUTTON::b: case PAD_BUTTON::back: return KeyCode::Escape;
    case PAD_BUTTON::x: return KeyCode::R;
    case PAD_BUTTON::y: return KeyCode::E;
    case PAD_BUTTON::start: return KeyCode::P;
    case PAD_BUTTON::left_shoulder: return KeyCode::C;
    case PAD_BUTTON::right_shoulder: return KeyCode::Space;
    case PAD_BUTTON::dpad_up: return KeyCode::UpArrow;
    case PAD_BUTTON::dpad_down: return KeyCode::DownArrow;
    case PAD_BUTTON::dpad_left: return KeyCode::LeftArrow;
    case PAD_BUTTON::dpad_right: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}
bool Input::GetKeyUp(KeyCode k) { Held* h = KeySlot(static_cast<int>(k)); return h && h->up; }

void Input::ApplyFrame(const std::vector<InputEvent>& events) {
  State& s = S();
  // Ended touches stay through the frame that ended them, so readers have that whole frame to see
  // them.
  std::erase_if(s.touches, [](const Touch& t) { return Ended(t); });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero();
  }
  for (Held& h : s.buttons) h.down = h.up = false;
  for (Held& h : s.keys) h.down = h.up = h.taken = false;
  s.windowLeft = false;

  // Carried events are older, so they go first. They were expanded when they arrived, and only the
  // new ones pass through Expand.
  std::vector<InputEvent> pending = std::move(s.carried);
  s.carried.clear();
  for (const InputEvent& e : events) Expand(e, pending);
  // Once one event of a source waits, the later ones of that source wait behind it.
  std::vector<Source> waiting;
  // Say finger 1 sends down, up, down between two frames. The first down shows Began; the up has
  // to wait, so {0, 1} joins the waiting list and the second down is carried behind it. Next frame
  // the up shows Ended and the second down waits once more, to show Began in the frame after.
  for (const InputEvent& e : pending) {
    Source src = SourceOf(e);
    bool blocked = src.first >= 0 && std::find(waiting.begin(), waiting.end(), src) != waiting.end();
    // A blocked event must not reach Apply: a second TouchDown behind a waiting lift would be
    // taken as a move of the finger still down.
    if (blocked || !Apply(e)) {
      s.carried.push_back(e);
      if (!blocked && src.first >= 0) waiting.push_back(src);
    }
  }
}

void Input::Reset() { S() = State{}; }

}  // namespace velmora
