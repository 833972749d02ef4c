#pragma once

namespace velmora {

// A rectangle of a platform overlay in screen pixels, measured from the TOP-left corner
// (y down), as the overlay is laid out and drawn.
struct OverlayRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// A button of a platform overlay (an advert's skip or close, a games-service screen's close),
// pressed with a finger or the left mouse button. It reads Input directly, so it works while
// the game's own UI is told to stand aside. A click is a press that begins and ends inside.
class OverlayButton {
 public:
  OverlayRect rect;

  // The side of a button on the current screen: a comfortable finger target.
  static float Size();
  // A button `widthInSizes` sizes wide in the top-right corner of the current screen.
  static OverlayRect TopRight(float widthInSizes = 1);

  // Call once per frame after Input has been updated; true in the frame a click completes.
  // A button that is not live this frame drops any press it was holding.
  bool Update(bool live);

 private:
  static constexpr int kNone = -1000;
  static constexpr int kMouse = -1;
  int pressedBy_ = kNone;  // finger id, kMouse, or kNone
};

}  // namespace velmora
