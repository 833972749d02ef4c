#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora {

namespace {

constexpr int kButtons = 3;
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct Held {
  bool held = false, down = false, up = false;
  bool taken = false;  // a key's press already used by one on-screen button this frame
};

struct State {
  std::vector<Touch> touches;
  Vector3 mouse;
  bool mousePresent = false;
  bool windowLeft = false;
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
Held* KeySlot(int k) {
  return k > 0 && static_cast<size_t>(k) < kKeys ? &S().keys[static_cast<size_t>(k)] : nullptr;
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
      if (h->up) return false;
      if (e.kind == K::MouseDown && e.hasPosition) {
        s.mouse = Vector3(e.position.x, e.position.y, 0);
      }
      if (e.kind == K::MouseDown) s.mousePresent = true;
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
    case K::ReleaseAll:
      s.windowLeft = true;
      for (Touch& t : s.touches)
        if (!Ended(t)) t.phase = TouchPhase::Canceled;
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
const std::vector<Touch>& Input::touches() { return S().touches; }
Vector3 Input::mousePosition() { return S().mouse; }
bool Input::mousePresent() { return S().mousePresent; }

bool Input::GetMouseButton(int b) { Held* h = ButtonSlot(b); return h && h->held; }
bool Input::GetMouseButtonDown(int b) { Held* h = ButtonSlot(b); return h && h->down; }
bool Input::GetMouseButtonUp(int b) { Held* h = ButtonSlot(b); return h && h->up; }
bool Input::GetKey(KeyCode k) { Held* h = KeySlot(static_cast<int>(k)); return h && h->held; }
bool Input::GetKeyDown(KeyCode k) { Held* h = KeySlot(static_cast<int>(k)); return h && h->down; }
bool Input::TakeKeyDown(KeyCode k) {
  Held* h = KeySlot(static_cast<int>(k));
  if (!h || !h->down || h->taken) return false;
  h->taken = true;
  return true;
}
bool Input::windowLeft() { return S().windowLeft; }
bool Input::GetKeyUp(KeyCode k) { Held* h = KeySlot(static_cast<int>(k)); return h && h->up; }

void Input::ApplyFrame(const std::vector<InputEvent>& events) {
  State& s = S();
  std::erase_if(s.touches, [](const Touch& t) { return Ended(t); });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero();
  }
  for (Held& h : s.buttons) h.down = h.up = false;
  for (Held& h : s.keys) h.down = h.up = h.taken = false;
  s.windowLeft = false;

  std::vector<InputEvent> pending = std::move(s.carried);
  s.carried.clear();
  pending.insert(pending.end(), events.begin(), events.end());
  // Once one event of a source waits, the later ones of that source wait behind it.
  std::vector<Source> waiting;
  for (const InputEvent& e : pending) {
    Source src = SourceOf(e);
    bool blocked = src.first >= 0 && std::find(waiting.begin(), waiting.end(), src) != waiting.end();
    if (blocked || !Apply(e)) {
      s.carried.push_back(e);
      if (!blocked && src.first >= 0) waiting.push_back(src);
    }
  }
}

void Input::Reset() { S() = State{}; }

}  // namespace velmora
