/*
 * Computes where UI elements lie on screen. FrameOf climbs to the root canvas, or to the top
 * object when there is none, and ChildFrame then applies one level at a time on the way back down.
 * Each frame pairs a rectangle around the pivot with a map to pixels, which ScreenBounds and
 * Contains use.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

Rect UiFrame::ScreenBounds() const {
  // All four corners are mapped because after a rotation any of them can be the extreme one.
  Vector2 corners[4] = {toScreen.Apply(rect.min()), toScreen.Apply({rect.x + rect.width, rect.y}),
                        toScreen.Apply(rect.max()), toScreen.Apply({rect.x, rect.y + rect.height})};
  Vector2 lo = corners[0], hi = corners[0];
  for (Vector2 c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UiFrame::Contains(Vector2 screenPoint) const {
  // A zero scale leaves the map without an inverse, so such an element is never hit.
  if (std::fabs(toScreen.determinant()) < 1e-12f) return false;  // scaled to nothing
  return rect.Contains(toScreen.Inverse().Apply(screenPoint));
}

UiFrame UiLayout::RootFrame(const Canvas& canvas) {
  float s = canvas.scaleFactor();
  Vector2 size = canvas.size();
  return {Affine2D::Scale(s, s), Rect(0, 0, size.x, size.y)};
}

UiFrame UiLayout::ChildFrame(const UiFrame& parent, const GameObject& child) {
  const Transform& t = child.transform;
  const RectTransform* rt = child.GetComponent<RectTransform>();
  if (!rt) return parent;
  const Rect& p = parent.rect;
  Vector2 lo{p.x + rt->anchorMin.x * p.width, p.y + rt->anchorMin.y * p.height};
  Vector2 hi{p.x + rt->anchorMax.x * p.width, p.y + rt->anchorMax.y * p.height};
  // Anchors at 0.5 in an 800 x 600 parent give lo = hi = (400, 300), so sizeDelta (100, 100) is
  // the whole size. With a centred pivot the origin is (400, 300) and the rectangle (-50, -50,
  // 100, 100).
  Vector2 size = hi - lo + rt->sizeDelta;
  Vector2 anchorPivot{lo.x + (hi.x - lo.x) * rt->pivot.x, lo.y + (hi.y - lo.y) * rt->pivot.y};
  Vector2 origin = anchorPivot + rt->anchoredPosition + Vector2(t.localPosition.x, t.localPosition.y);
  // The z turn: where the local x axis points after the rotation, as seen on the screen.
  Vector3 right = t.localRotation * Vector3::right();
  float angle = std::atan2(right.y, right.x);
  // The rightmost factor applies first: scale, then turn, then move. The frame's origin is the
  // pivot, so scale and rotation leave the pivot in place.
  Affine2D local = Affine2D::Translate(origin) * Affine2D::Rotate(angle) *
                   Affine2D::Scale(t.localScale.x, t.localScale.y);
  return {parent.toScreen * local, Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y)};
}

Canvas* UiLayout::RootCanvasOf(const GameObject& go) {
  Canvas* found = nullptr;
  // Goes on past the first canvas found, so the topmost one wins.
  for (const Transform* t = &go.transform; t; t = t->parent())
    if (Canvas* c = t->gameObject->GetComponent<Canvas>()) found = c;
  return found;
}

UiFrame UiLayout::FrameOf(const GameObject& go) {
  // Only a root canvas ends the climb; a nested one is laid out as an ordinary child.
  if (const Canvas* c = go.GetComponent<Canvas>(); c && c->isRootCanvas()) return RootFrame(*c);
  if (const Transform* parent = go.transform.parent()) return ChildFrame(FrameOf(*parent->gameObject), go);
  // The identity map makes one unit one pixel here.
  UiFrame screen{Affine2D{}, Rect(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height))};
  return ChildFrame(screen, go);
}

}  // namespace velmora
