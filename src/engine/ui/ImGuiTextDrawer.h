#pragma once
#include <imgui.h>

#include <string_view>

#include "engine/ui/TextAnchor.h"

namespace velmora {

// Draws wrapped, aligned text into a box with Dear ImGui (box in ImGui's coordinates:
// pixels from the top-left). Shared by canvas Text and the immediate GUI labels.
class ImGuiTextDrawer {
 public:
  struct Box {
    ImVec2 topLeft;
    ImVec2 size;
  };
  // `pixelSize` is the font's em size in ImGui pixels; lines wrap at the box width when
  // `wrap` is set. Bold uses a bold font when one is loaded, else a doubled stroke.
  static void Draw(ImDrawList* list, const Box& box, std::string_view text, float pixelSize, ImU32 color,
                   TEXT_ANCHOR anchor, bool bold, bool wrap);
  // The bold face loaded with the UI font, if any.
  static ImFont* BoldFont();
};

}  // namespace velmora
