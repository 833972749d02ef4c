/*
 * Breaks text into lines and adds them to an ImGui draw list. Draw chooses the font, splits at
 * newlines and, when wrapping, at the box width, then places each line by the anchor. Lines are
 * pointers into the caller's text, and nothing is clipped, so a tall block runs past the box.
 */
#include "engine/ui/ImGuiTextDrawer.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

namespace velmora {

ImFont* ImGuiTextDrawer::BoldFont() {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  // The first font with "Bold" in its name wins; the match is case-sensitive.
  for (ImFont* f : atlas->Fonts)
    if (std::strstr(f->GetDebugName(), "Bold")) return f;
  return nullptr;
}

void ImGuiTextDrawer::Draw(ImDrawList* list, const Box& box, std::string_view text, float pixelSize,
                           ImU32 color, TEXT_ANCHOR anchor, bool bold, bool wrap) {
  if (text.empty() || pixelSize <= 0.5f || (color & IM_COL32_A_MASK) == 0) return;
  ImFont* boldFace = bold ? BoldFont() : nullptr;
  ImFont* font = boldFace ? boldFace : ImGui::GetFont();
  bool fakeBold = bold && !boldFace;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // The wrap call below takes a factor on the font's own size, while measuring and drawing take
  // the pixel size.
  float scale = pixelSize / font->FontSize;
  float wrapWidth = wrap && box.size.x > 0 ? box.size.x : 0;

  // Break into lines first so that each line can be aligned on its own.
  struct Line {
    const char* b;
    const char* e;
    float width;
  };
  std::vector<Line> lines;
  for (const char* s = begin;;) {
    const char* lineEnd = static_cast<const char*>(std::memchr(s, '\n', static_cast<size_t>(end - s)));
    if (!lineEnd) lineEnd = end;
    const char* e = lineEnd;
    if (wrapWidth > 0 && s < lineEnd) {
      e = font->CalcWordWrapPositionA(scale, s, lineEnd, wrapWidth);
      if (e == s) e = s + 1;  // a word wider than the box still advances
    }
    lines.push_back({s, e, font->CalcTextSizeA(pixelSize, FLT_MAX, 0, s, e).x});
    s = e;
    if (s < lineEnd) {
      while (s < lineEnd && (*s == ' ' || *s == '\t')) ++s;  // spaces at a wrap are not drawn
    } else {
      // A final newline does not end the loop here: "a\n" goes round once more and adds an empty
      // second line, which counts in the block height.
      if (s == end) break;
      ++s;  // the newline
    }
  }
  float lineHeight = pixelSize;
  float blockHeight = lineHeight * static_cast<float>(lines.size());
  int h = HorizontalPart(anchor), v = VerticalPart(anchor);
  // Three lines of 20 pixels centred in a box 100 high start 20 below its top.
  float y = box.topLeft.y + (v == 0 ? 0 : v == 1 ? (box.size.y - blockHeight) * 0.5f : box.size.y - blockHeight);
  // The second copy is shifted by at least one pixel, and by 2 for 56 pixel text.
  float stroke = std::max(1.0f, pixelSize / 28.0f);
  for (const Line& l : lines) {
    float x = box.topLeft.x + (h == 0 ? 0 : h == 1 ? (box.size.x - l.width) * 0.5f : box.size.x - l.width);
    list->AddText(font, pixelSize, ImVec2(x, y), color, l.b, l.e);
    if (fakeBold) list->AddText(font, pixelSize, ImVec2(x + stroke, y), color, l.b, l.e);
    y += lineHeight;
  }
}

}  // namespace velmora
