/*
 * Answers where an element lies by asking UiLayout for its frame at each call and keeps no result
 * here. Queries convert through the frame's toScreen transform, and SetScreenPosition works
 * backwards from it to change anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiDescribe.h"
#include "engine/ui/UiLayout.h"

namespace velmora {

Rect RectTransform::rect() const { return UiLayout::FrameOf(*gameObject).rect; }

Rect RectTransform::GetScreenRect() const { return UiLayout::FrameOf(*gameObject).ScreenBounds(); }

bool RectTransform::Contains(Vector2 screenPoint) const {
  return UiLayout::FrameOf(*gameObject).Contains(screenPoint);
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
  return UiLayout::FrameOf(*gameObject).toScreen.Inverse().Apply(screenPoint);
}

void RectTransform::SetScreenPosition(Vector2 screenPoint) {
  // The pivot's place in the parent's frame is linear in anchoredPosition.
  UiFrame current = UiLayout::FrameOf(*gameObject);
  // The local origin is the pivot, so mapping zero gives its place on screen.
  Vector2 pivotNow = current.toScreen.Apply({0, 0});
  UiFrame parent = current;
  // An element without a parent is measured in its own frame.
  if (const Transform* p = transform().parent()) parent = UiLayout::FrameOf(*p->gameObject);
  Affine2D toParent = parent.toScreen.Inverse();
  // Subtracting two points cancels the parent's offset and leaves its scale: under a parent scaled
  // by 2, a move of 100 screen pixels adds 50.
  anchoredPosition += toParent.Apply(screenPoint) - toParent.Apply(pivotNow);
}

Canvas* RectTransform::canvas() const { return UiLayout::RootCanvasOf(*gameObject); }

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace velmora
