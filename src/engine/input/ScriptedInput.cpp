/*
 * Queues made-up input events in call order until TakeQueued hands over the whole batch and leaves
 * the queue empty. Tap, Click, PressKey and PressPadButton are built from the single calls and
 * queue a press and its release together; Input then spreads the two over separate frames. The
 * queue is process-wide.
 */
#include "engine/input/ScriptedInput.h"

#include <utility>

namespace velmora {

namespace {
std::vector<InputEvent>& Queue() {
  static std::vector<InputEvent> queue;
  return queue;
}
void Push(InputEvent::Kind kind, int id, Vector2 position = {}, bool hasPosition = false) {
  Queue().push_back(InputEvent{kind, id, position, hasPosition});
}
using K = InputEvent::Kind;
}  // namespace

void ScriptedInput::Touch(int fingerId, Vector2 p) { Push(K::TouchDown, fingerId, p, true); }
void ScriptedInput::Move(int fingerId, Vector2 p) { Push(K::TouchMove, fingerId, p, true); }
void ScriptedInput::Release(int fingerId) { Push(K::TouchUp, fingerId); }
void ScriptedInput::Cancel(int fingerId) { Push(K::TouchCancel, fingerId); }
void ScriptedInput::Tap(int fingerId, Vector2 p) {
  Touch(fingerId, p);
  Release(fingerId);
}

void ScriptedInput::MouseMove(Vector2 p) { Push(K::MouseMove, 0, p, true); }
void ScriptedInput::MouseDown(int button) { Push(K::MouseDown, button); }
void ScriptedInput::MouseUp(int button) { Push(K::MouseUp, button); }
// The move has to come first, because MouseDown carries no position and the click lands wherever
// the mouse is.
void ScriptedInput::Click(Vector2 p, int button) {
  MouseMove(p);
  MouseDown(button);
  MouseUp(button);
}

void ScriptedInput::KeyDown(KeyCode key) { Push(K::KeyDown, static_cast<int>(key)); }
void ScriptedInput::KeyUp(KeyCode key) { Push(K::KeyUp, static_cast<int>(key)); }
void ScriptedInput::PressKey(KeyCode key) {
  KeyDown(key);
  KeyUp(key);
}

std::vector<InputEvent> ScriptedInput::TakeQueued() {
  std::vector<InputEvent> out = std::move(Queue());
  // A moved-from vector has no guaranteed content, so it is cleared explicitly.
  Queue().clear();
  return out;
}

void ScriptedInput::PadButton(InputEvent::PAD_BUTTON b, bool down) {
  Push(down ? K::PadButtonDown : K::PadButtonUp, static_cast<int>(b));
}
void ScriptedInput::PressPadButton(InputEvent::PAD_BUTTON b) {
  PadButton(b, true);
  PadButton(b, false);
}
// The value travels in position.x and is clamped to -1..1 only when Input applies it.
void ScriptedInput::PadAxis(InputEvent::PAD_AXIS axis, float value) {
  Push(K::PadAxis, static_cast<int>(axis), {value, 0}, false);
}
void ScriptedInput::PadRemoved() { Push(K::PadRemoved, 0); }
void ScriptedInput::LeaveWindow() { Push(K::ReleaseAll, 0); }
void ScriptedInput::Clear() { Queue().clear(); }

}  // namespace velmora
