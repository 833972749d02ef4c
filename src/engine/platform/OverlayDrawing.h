#pragma once
#include <imgui.h>

#include <string_view>

#include "engine/platform/OverlayButton.h"

namespace velmora {

// Drawing for the platform's screens with Dear ImGui, in screen pixels from the top-left
// (converted to ImGui's points, which differ on high-density displays). Windowed only.
class OverlayDrawing {
 public:
  // Reads the screen and ImGui sizes of this frame; false when there is nothing to draw on.
  bool Begin();
  ImDrawList* list() const { return list_; }
  ImVec2 Point(float x, float y) const { return {x * sx_, y * sy_}; }
  void Fill(const OverlayRect& r, ImU32 color, float rounding = 0) const;
  void FillVertical(const OverlayRect& r, ImU32 top, ImU32 bottom) const;
  void Outline(const OverlayRect& r, ImU32 color, float thickness, float rounding = 0) const;
  void Circle(float x, float y, float radius, ImU32 color, bool filled = true) const;
  // Text `pixels` high; `align` 0 left, 0.5 centre, 1 right of x; y is the top of the line.
  void Text(float x, float y, float pixels, ImU32 color, std::string_view text, float align = 0) const;
  // A labelled button face; `live` false draws it dimmed.
  void Button(const OverlayRect& r, std::string_view label, bool live = true) const;

 private:
  ImDrawList* list_ = nullptr;
  float sx_ = 1, sy_ = 1;
};

}  // namespace velmora
