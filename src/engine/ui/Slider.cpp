/*
 * Maps between a slider's value, its 0..1 fraction and a place on the screen. A press or drag goes
 * through SetFromPointer and SetNormalizedValue to SetValue, which constrains the value, moves the
 * visuals and then runs the binding. ApplyVisualState goes the other way, from value to anchors.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/SelectableDescribe.h"
#include "engine/ui/UiLayout.h"

namespace velmora {

template <>
struct EnumNames<Slider::DIRECTION> {
  // Indexed by the enum's value, so the order must match DIRECTION.
  static constexpr std::array<const char*, 4> names{"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"};
};

namespace {
bool Horizontal(Slider::DIRECTION d) {
  return d == Slider::DIRECTION::leftToRight || d == Slider::DIRECTION::rightToLeft;
}
bool Reversed(Slider::DIRECTION d) {
  return d == Slider::DIRECTION::rightToLeft || d == Slider::DIRECTION::topToBottom;
}
}  // namespace

// The bounds are sorted first because std::clamp requires lo <= hi; a range of 10 down to 0 thus
// turns 12 into 10.
float Slider::Constrained(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero; it counts as the start.
  if (std::fabs(maxValue - minValue) < 1e-9f) return 0;
  // Signs cancel in a descending range: from 10 to 0, value 2.5 gives -7.5 / -10 = 0.75. The clamp
  // covers a value written directly outside the range.
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
  if (!std::isfinite(v)) return;  // no handle position, no setting
  v = Constrained(v);
  if (v == value) return;
  value = v;
  // Stored and drawn before the binding runs, so a listener sees the new state, and one that sets
  // the same value again stops at the equality test.
  ApplyVisualState();
  onValueChanged.Invoke(value);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::ApplyVisualState() {
  Selectable::ApplyVisualState();
  float t = normalizedValue();
  int axis = Horizontal(direction) ? 0 : 1;
  // Writes only the anchor component along the track; the other axis keeps what the content gave
  // it.
  auto set = [axis](Vector2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
  if (RectTransform* fill = fillRect.get()) {
    // At t = 0.25 a reversed fill spans 0.75 to 1 and its handle sits at 0.75; otherwise the fill
    // spans 0 to 0.25.
    if (Reversed(direction)) {
      set(fill->anchorMin, 1 - t);
      set(fill->anchorMax, 1);
    } else {
      set(fill->anchorMin, 0);
      set(fill->anchorMax, t);
    }
  }
  if (RectTransform* handle = handleRect.get()) {
    float at = Reversed(direction) ? 1 - t : t;
    set(handle->anchorMin, at);
    set(handle->anchorMax, at);
  }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
  // The track is the area the handle (or fill) slides in: its parent's rectangle.
  const GameObject* track = gameObject;
  if (RectTransform* h = handleRect.get(); h && h->transform().parent())
    track = h->transform().parent()->gameObject;
  else if (RectTransform* f = fillRect.get(); f && f->transform().parent())
    track = f->transform().parent()->gameObject;
  UiFrame frame = UiLayout::FrameOf(*track);
  // Working in the track's own frame makes a scaled or turned slider follow the pointer along its
  // own axis.
  Vector2 local = frame.toScreen.Inverse().Apply(screenPoint);
  float t = Horizontal(direction) ? (frame.rect.width > 0 ? (local.x - frame.rect.x) / frame.rect.width : 0)
                                  : (frame.rect.height > 0 ? (local.y - frame.rect.y) / frame.rect.height : 0);
  // Mirrors ApplyVisualState, so the handle lands under the pointer.
  if (Reversed(direction)) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // The base call above records the press even when the slider ignores it.
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
  DescribeSelectable(t);
  t.Field("minValue", &Slider::minValue);
  t.Field("maxValue", &Slider::maxValue);
  t.Field("value", &Slider::value);
  t.Field("wholeNumbers", &Slider::wholeNumbers);
  t.Field("direction", &Slider::direction);
  t.Field("fillRect", &Slider::fillRect);
  t.Field("handleRect", &Slider::handleRect);
  t.Field("onValueChanged", &Slider::onValueChanged);
  t.Operation("SetValue", &Slider::SetValue);
}

}  // namespace velmora
