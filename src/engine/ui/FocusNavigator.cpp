/*
 * Moves a keyboard focus between the controls on screen. Step hides the ring on a pointer press
 * and drops a focus that can no longer be pressed, then handles the arrows and last Return, so
 * Return acts on the control the arrows have just reached. Paint reads the same state, focused_
 * and ringShown_, and draws nothing unless both are set.
 */
#include "engine/ui/FocusNavigator.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/OverlayDrawing.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyboardShortcut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace velmora {

namespace {
Rect ScreenRect(const Selectable& s) {
  auto* rect = s.GetComponent<RectTransform>();
  return rect ? rect->GetScreenRect() : Rect{};
}
}  // namespace

bool FocusNavigator::Reachable(const Selectable* s) const {
  return s && !s->gameObject->destroyed() && KeyboardShortcut::PointerCouldPress(s);
}

// Where a walk starts: the control nearest the middle of the screen, where a panel's main
// choice sits.
Selectable* FocusNavigator::First() const {
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  const Vector2 middle{static_cast<float>(Screen::width) / 2, static_cast<float>(Screen::height) / 2};
  for (Selectable* s : engine_.FindObjectsOfType<Selectable>()) {
    if (!Reachable(s)) continue;
    Vector2 d = ScreenRect(*s).center() - middle;
    // The squared distance is enough, since scores are only compared with each other.
    float score = d.x * d.x + d.y * d.y;
    if (score < bestScore) bestScore = score, best = s;
  }
  return best;
}

// The reachable control whose centre lies that way (within 60 degrees either side), with the
// sideways distance counting double, so a step down stays in its column where it can.
Selectable* FocusNavigator::Nearest(Vector2 direction) const {
  Vector2 from = ScreenRect(*focused_).center();
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : engine_.FindObjectsOfType<Selectable>()) {
    if (s == focused_.get() || !Reachable(s)) continue;
    Vector2 d = ScreenRect(*s).center() - from;
    // The direction has length 1, so along is the distance ahead in pixels and across the distance
    // to the side.
    float along = d.x * direction.x + d.y * direction.y;
    float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // A control 100 pixels ahead may lie up to 180 to the side; those level with the focus or
    // behind it drop out.
    if (along <= 1 || across > along * 1.8f) continue;
    // 100 ahead and 50 aside scores 200, so a control 180 straight ahead wins.
    float score = along + 2 * across;
    if (score < bestScore) bestScore = score, best = s;
  }
  return best;
}

void FocusNavigator::Press(Selectable& s) {
  // Controls of other kinds, a slider among them, ignore the press.
  if (auto* button = dynamic_cast<Button*>(&s)) button->Press();
  else if (auto* toggle = dynamic_cast<Toggle*>(&s)) toggle->SetIsOn(!toggle->isOn);
}

void FocusNavigator::Step() {
  if (Input::GetMouseButtonDown(0)) ringShown_ = false;
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::Began) ringShown_ = false;
  // A panel that closed or covered the focused control takes the focus with it.
  if (focused_ && !Reachable(focused_.get())) focused_ = nullptr;

  struct Way {
    KeyCode key;
    Vector2 direction;
  };
  for (Way way : {Way{KeyCode::UpArrow, {0, 1}}, Way{KeyCode::DownArrow, {0, -1}}, Way{KeyCode::LeftArrow, {-1, 0}},
                  Way{KeyCode::RightArrow, {1, 0}}}) {
    if (!Input::GetKeyDown(way.key)) continue;
    if (!focused_ || !ringShown_) {
      // The first step only shows where the focus is.
      if (!focused_) focused_ = First();
      ringShown_ = focused_ != nullptr;
      // With nothing to focus the key is not taken and stays available to others.
      if (focused_) Input::TakeKeyDown(way.key);
      continue;
    }
    // Up and down are not handled here, so they still walk away from a slider.
    if (auto* slider = dynamic_cast<Slider*>(focused_.get()); slider && way.direction.y == 0) {
      slider->SetNormalizedValue(slider->normalizedValue() + 0.05f * way.direction.x);
      Input::TakeKeyDown(way.key);
      continue;
    }
    // When nothing lies that way the focus stays, yet the key is still taken.
    if (Selectable* next = Nearest(way.direction)) focused_ = next;
    Input::TakeKeyDown(way.key);
  }
  if (focused_ && ringShown_ && Input::GetKeyDown(KeyCode::Return) && Input::TakeKeyDown(KeyCode::Return))
    Press(*focused_);
}

void FocusNavigator::Paint() const {
  if (!ringShown()) return;
  OverlayDrawing draw;
  if (!draw.Begin()) return;
  Rect r = ScreenRect(*focused_);
  float pad = 8 * Screen::scale;
  // Rect has y up from the bottom and the overlay y down from the top: on a 1080 high screen, a
  // control at y 100, 50 high, with pad 8 starts at 922.
  OverlayRect ring{r.x - pad, static_cast<float>(Screen::height) - (r.y + r.height) - pad, r.width + 2 * pad,
                   r.height + 2 * pad};
  float rounding = std::min(ring.width, ring.height) * 0.5f < 40 ? std::min(ring.width, ring.height) * 0.5f : 24;
  // The wider dark outline goes first so that it edges the bright one on both sides.
  draw.Outline(ring, IM_COL32(0, 0, 0, 150), 10 * Screen::scale, rounding);
  draw.Outline(ring, IM_COL32(255, 196, 40, 255), 5 * Screen::scale, rounding);
}

}  // namespace velmora
