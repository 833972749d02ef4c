#pragma once
#include "engine/ui/Affine2D.h"
#include "engine/ui/Rect.h"

namespace velmora {

class Canvas;
class GameObject;

// Where one UI element is: its rectangle in its own frame (canvas units, origin at the
// pivot) and the map from that frame to screen pixels.
struct UiFrame {
  Affine2D toScreen;
  Rect rect;
  // The screen pixels covered (bounding box of the mapped rectangle).
  Rect ScreenBounds() const;
  bool Contains(Vector2 screenPoint) const;
};

// The layout rules of RectTransforms inside canvases, shared by drawing, hit testing and
// GetScreenRect so that what is seen is what is hit.
class UiLayout {
 public:
  // The whole screen in the canvas's units, origin bottom-left.
  static UiFrame RootFrame(const Canvas& canvas);
  // A child's frame from its parent's: its RectTransform, then its Transform's local
  // position, z rotation and scale. An object without a RectTransform shares its parent's.
  static UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);
  // Walks up to the root canvas; an element under no canvas lays out on the bare screen.
  static UiFrame FrameOf(const GameObject& go);
  // The topmost Canvas at or above `go`, or null.
  static Canvas* RootCanvasOf(const GameObject& go);
};

}  // namespace velmora
