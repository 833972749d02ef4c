/*
 * Records immediate text labels in one shared journal and draws them through ImGui. Label writes
 * to the journal before it checks for an open ImGui frame, so the record is the same with or
 * without a window. A full journal drops its oldest entry for each new one.
 */
#include "engine/ui/GUI.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/ui/ImGuiTextDrawer.h"

namespace velmora {

namespace {
constexpr size_t kJournalSize = 256;
std::vector<GUI::DrawnLabel>& Journal() {
  static std::vector<GUI::DrawnLabel> journal;
  return journal;
}
ImU32 ToImColor(Color c) {
  // Clamping comes before rounding, so a channel outside 0..1 cannot spill into its neighbours;
  // 0.5 becomes 128.
  auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}
}  // namespace

void GUI::Label(const Rect& rect, const std::string& text, const GUIStyle& style) {
  auto& j = Journal();
  if (j.size() >= kJournalSize) j.erase(j.begin());
  j.push_back({rect, text, style});
  // Only inside the render service's ImGui frame (never headless).
  ImGuiContext* ctx = ImGui::GetCurrentContext();
  if (!ctx || !ctx->WithinFrameScope || Screen::width <= 0 || Screen::height <= 0) return;
  ImGuiIO& io = ImGui::GetIO();
  // Converts screen pixels to ImGui's units: a 1920 wide screen shown at 960 gives 0.5.
  float sx = io.DisplaySize.x / static_cast<float>(Screen::width);
  float sy = io.DisplaySize.y / static_cast<float>(Screen::height);
  ImGuiTextDrawer::Box box{ImVec2(rect.x * sx, rect.y * sy), ImVec2(rect.width * sx, rect.height * sy)};
  ImGuiTextDrawer::Draw(ImGui::GetBackgroundDrawList(), box, text, static_cast<float>(style.fontSize) * sy,
                        ToImColor(style.textColor), style.alignment, false, style.wordWrap);
}

const std::vector<GUI::DrawnLabel>& GUI::journal() { return Journal(); }
void GUI::ClearJournal() { Journal().clear(); }

}  // namespace velmora
