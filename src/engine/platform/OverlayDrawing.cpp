/*
 * Turns shapes given in screen pixels into calls on an ImGui draw list. Begin has to return true
 * first in a frame, since it sets the list and the two scale factors the drawing methods use.
 * Positions go through Point, while single lengths such as radii, line widths and text heights
 * scale by sy_ alone.
 */
#include "engine/platform/OverlayDrawing.h"

#include "engine/render/Screen.h"

namespace velmora {

bool OverlayDrawing::Begin() {
  // GetIO needs a context, and the sizes are divisors below.
  if (!ImGui::GetCurrentContext() || Screen::width <= 0 || Screen::height <= 0) return false;
  ImGuiIO& io = ImGui::GetIO();
  // With 2 pixels to a point, 1440 pixels over 720 points gives 0.5, so x 100 lands at point 50.
  sx_ = io.DisplaySize.x / static_cast<float>(Screen::width);
  sy_ = io.DisplaySize.y / static_cast<float>(Screen::height);
  // The background list is where the game's canvases go; painted after them, this covers them,
  // and the immediate GUI overlay stays on top.
  list_ = ImGui::GetBackgroundDrawList();
  return true;
}

void OverlayDrawing::Fill(const OverlayRect& r, ImU32 color, float rounding) const {
  list_->AddRectFilled(Point(r.x, r.y), Point(r.x + r.width, r.y + r.height), color, rounding * sy_);
}

void OverlayDrawing::FillVertical(const OverlayRect& r, ImU32 top, ImU32 bottom) const {
  // ImGui takes the corner colours clockwise from the upper left.
  list_->AddRectFilledMultiColor(Point(r.x, r.y), Point(r.x + r.width, r.y + r.height), top, top, bottom, bottom);
}

void OverlayDrawing::Outline(const OverlayRect& r, ImU32 color, float thickness, float rounding) const {
  list_->AddRect(Point(r.x, r.y), Point(r.x + r.width, r.y + r.height), color, rounding * sy_, 0, thickness * sy_);
}

void OverlayDrawing::Circle(float x, float y, float radius, ImU32 color, bool filled) const {
  if (filled) list_->AddCircleFilled(Point(x, y), radius * sy_, color, 32);
  else list_->AddCircle(Point(x, y), radius * sy_, color, 32, 2.0f * sy_);
}

void OverlayDrawing::Text(float x, float y, float pixels, ImU32 color, std::string_view text, float align) const {
  ImFont* font = ImGui::GetFont();
  const float size = pixels * sy_;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, begin, end);
  ImVec2 at = Point(x, y);
  // Text 80 points wide with align 0.5 starts 40 points left of x.
  at.x -= extent.x * align;
  list_->AddText(font, size, at, color, begin, end);
}

void OverlayDrawing::Button(const OverlayRect& r, std::string_view label, bool live) const {
  const ImU32 face = live ? IM_COL32(20, 20, 24, 220) : IM_COL32(20, 20, 24, 120);
  const ImU32 ink = live ? IM_COL32(255, 255, 255, 255) : IM_COL32(255, 255, 255, 120);
  Fill(r, face, r.height * 0.25f);
  Outline(r, ink, 2, r.height * 0.25f);
  // A button 100 pixels high gets 50-pixel text that starts 25 pixels below its top.
  const float pixels = r.height * 0.5f;
  Text(r.x + r.width * 0.5f, r.y + (r.height - pixels) * 0.5f, pixels, ink, label, 0.5f);
}

}  // namespace velmora
