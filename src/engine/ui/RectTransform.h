#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeOf.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace velmora {

class Canvas;

// The rectangle of a UI element, laid out inside its parent's rectangle (canvas units,
// y up). The anchors are fractions of the parent's rectangle; the element's rectangle is
// the anchored area grown by sizeDelta, and its pivot sits at anchoredPosition from the
// pivot's point of the anchored area. The object's Transform adds its local position (x, y,
// canvas units), its rotation about z and its scale about the pivot, so animations that
// move, turn or swell a child work on UI too.
class RectTransform : public Component {
 public:
  static constexpr const char* kTypeName = "RectTransform";

  Vector2 anchorMin{0.5f, 0.5f};   // fraction of the parent rect, (0, 0) bottom-left
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};       // fraction of this rect that stays put
  Vector2 anchoredPosition;        // canvas units from the anchors' pivot point
  Vector2 sizeDelta{100, 100};     // canvas units added to the anchored area

  // This element's rectangle in its own frame (canvas units, relative to the pivot).
  Rect rect() const;
  // The screen pixels the element covers (its bounding box when rotated), origin bottom-left.
  Rect GetScreenRect() const;
  bool Contains(Vector2 screenPoint) const;
  // A screen point in this element's frame (canvas units relative to the pivot).
  Vector2 ScreenToLocalPoint(Vector2 screenPoint) const;
  // Moves anchoredPosition so that the pivot lands on this screen point (markers that follow
  // a world object).
  void SetScreenPosition(Vector2 screenPoint);
  // The canvas that draws this element (the topmost one above it), or null.
  Canvas* canvas() const;

  static void Describe(TypeBuilder<RectTransform>& t);
};

}  // namespace velmora
