/*
 * Turns the tree of active UI objects into vertices in ImGui's background draw list. Paint first
 * refreshes the pixel-to-point factors and the screen height, and the image and text painters read
 * these members, so they rely on being reached through Paint. PaintNode walks down from each root
 * canvas, deriving a child's frame from its parent's, and hands each graphic its rectangle and
 * screen transform. Layout works with y up and ImGui with y down, so both painters flip y against
 * the screen height as they convert.
 */
#include "engine/ui/CanvasPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/ImGuiTextDrawer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace velmora {

namespace {
// Clamping comes first because a channel outside 0..1 would spill into its neighbours once packed
// into bytes. Rounding is to nearest: 0.5 becomes 127.5, then 128.
ImU32 ToImColor(Color c) {
  auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}
const char* const kBoldFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",
};

}  // namespace

CanvasPainter::CanvasPainter(Engine& e) : engine_(e) {
  if (!ImGui::GetCurrentContext()) return;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  // The second test keeps a bold face that is already loaded from being added twice.
  if (atlas->IsBuilt() || ImGuiTextDrawer::BoldFont()) return;
  std::string path;
  // A path from the environment wins, since the loop below fills only an empty path. If that file
  // does not exist, the candidates are not tried either.
  if (const char* env = std::getenv("VELMORA_FONT_BOLD"); env && *env) path = env;
  for (const char* c : kBoldFontCandidates)
    if (path.empty() && std::filesystem::exists(c)) path = c;
  if (path.empty() || !std::filesystem::exists(path)) return;  // bold text is then drawn twice over
  ImFontConfig config;
  config.OversampleH = 2;
  config.OversampleV = 2;
  // The face carries this name whichever file was picked.
  std::snprintf(config.Name, sizeof config.Name, "DejaVuSans-Bold");
  atlas->AddFontFromFileTTF(path.c_str(), RenderService::FONT_SIZE, &config, atlas->GetGlyphRangesDefault());
}

void CanvasPainter::Paint() {
  // Also guards the divisions below against a zero-sized screen.
  if (Screen::width <= 0 || Screen::height <= 0) return;
  ImGuiIO& io = ImGui::GetIO();
  // The screen is in pixels, ImGui in window points; they differ on high-density displays.
  toImGuiX_ = io.DisplaySize.x / static_cast<float>(Screen::width);
  toImGuiY_ = io.DisplaySize.y / static_cast<float>(Screen::height);
  screenHeight_ = static_cast<float>(Screen::height);
  for (Canvas* canvas : Canvas::RootCanvases(engine_)) PaintNode(*canvas->gameObject, UiLayout::RootFrame(*canvas));
}

void CanvasPainter::PaintNode(GameObject& go, const UiFrame& frame) {
  // Returning here drops the whole subtree, not just this object.
  if (!go.activeInHierarchy() || go.destroyed()) return;
  const auto& comps = go.components();
  // Controls first: their tint, check mark and slider fill follow fields the game writes.
  for (auto& c : comps)
    if (auto* s = dynamic_cast<Selectable*>(c.get())) s->ApplyVisualState();
  for (auto& c : comps) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->isActiveAndEnabled()) continue;
    // The casts are unchecked: a graphic's kind() must match its real class.
    if (g->kind() == Graphic::KIND::image) PaintImage(static_cast<const Image&>(*g), frame);
    else PaintText(static_cast<const Text&>(*g), frame);
  }
  for (Transform* child : go.transform.children())
    PaintNode(*child->gameObject, UiLayout::ChildFrame(frame, *child->gameObject));
}

void CanvasPainter::PaintImage(const Image& image, const UiFrame& frame) {
  Color color = image.color * image.tint;
  if (color.a <= 0) return;
  std::vector<UiVertex> verts = ImageGeometry::Build(image, frame.rect);
  if (verts.empty()) return;
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  ImTextureID texture = nullptr;
  if (const SpriteAsset* s = image.sprite.asset.get()) {
    uint32_t tex = textures_.Get(*s);
    if (tex) {
      texture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex));
    } else if (reported_.insert(s->resourcePath).second) {
      // insert reports true only for a path not seen before, so a failing sprite does not log
      // every frame. Its quad is still drawn, in plain colour.
      engine_.log.Warning("UI: cannot read sprite " + s->file.string());
    }
  }
  // Without a sprite the quad is plain colour: the font atlas's white pixel.
  ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  // The texture must be set before reserving, because the reserved indices are counted into the
  // current draw command.
  if (texture) list->PushTextureID(texture);
  ImU32 col = ToImColor(color);
  int n = static_cast<int>(verts.size());
  list->PrimReserve(n, n);
  // Read after PrimReserve, which can restart the index count, and kept aside because each
  // PrimWriteVtx advances it.
  ImDrawIdx base = static_cast<ImDrawIdx>(list->_VtxCurrentIdx);
  for (int i = 0; i < n; ++i) {
    Vector2 p = frame.toScreen.Apply(verts[static_cast<size_t>(i)].position);
    ImVec2 uv = texture ? ImVec2(verts[static_cast<size_t>(i)].uv.x, verts[static_cast<size_t>(i)].uv.y) : white;
    list->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    list->PrimWriteVtx(ImVec2(p.x * toImGuiX_, (screenHeight_ - p.y) * toImGuiY_), uv, col);
  }
  if (texture) list->PopTextureID();
}

void CanvasPainter::PaintText(const Text& text, const UiFrame& frame) {
  Color color = text.color * text.tint;
  if (text.text.empty() || color.a <= 0) return;
  float scale = frame.toScreen.uniformScale();
  Vector2 centre = frame.toScreen.Apply(frame.rect.center());
  ImVec2 size(frame.rect.width * scale * toImGuiX_, frame.rect.height * scale * toImGuiY_);
  ImVec2 c(centre.x * toImGuiX_, (screenHeight_ - centre.y) * toImGuiY_);
  ImGuiTextDrawer::Box box{ImVec2(c.x - size.x * 0.5f, c.y - size.y * 0.5f), size};
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  // Marks where this label's vertices begin, so the turn below moves its shadow and text but
  // nothing drawn earlier.
  int first = list->VtxBuffer.Size;
  const float pixelSize = static_cast<float>(text.fontSize) * scale * toImGuiY_;
  Color shadow = text.shadowColor;
  shadow.a *= color.a;  // fades with the label
  if (shadow.a > 0) {
    // The shadow offset grows with the text but stays at least one unit: size 28 gives 2, size 10
    // gives 1.
    float d = std::max(1.0f, pixelSize / 14.0f);
    ImGuiTextDrawer::Box under{ImVec2(box.topLeft.x + d, box.topLeft.y + d), box.size};
    ImGuiTextDrawer::Draw(list, under, text.text, pixelSize, ToImColor(shadow), text.alignment, text.bold, true);
  }
  ImGuiTextDrawer::Draw(list, box, text.text, pixelSize, ToImColor(color), text.alignment, text.bold, true);
  // Turned labels (a spinning badge) are laid out upright, then their vertices turned.
  float angle = frame.toScreen.rotation();
  if (std::fabs(angle) > 1e-4f) {
    // The signs suit y down: at a quarter turn, a point 10 right of the centre lands 10 above it,
    // which is counter-clockwise on screen.
    float cs = std::cos(angle), sn = std::sin(angle);
    for (int i = first; i < list->VtxBuffer.Size; ++i) {
      ImVec2& p = list->VtxBuffer[i].pos;
      float dx = p.x - c.x, dy = p.y - c.y;
      p = ImVec2(c.x + dx * cs + dy * sn, c.y - dx * sn + dy * cs);
    }
  }
}

}  // namespace velmora
