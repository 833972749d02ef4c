#pragma once
#include <memory>
#include <set>
#include <string>

#include "engine/ui/SpriteTextures.h"

namespace velmora {

class Engine;
class GameObject;
class Image;
class Text;
struct UiFrame;

// Draws every active root canvas, lowest sortingOrder first, each in hierarchy order
// (a parent under its children, earlier siblings under later ones), into Dear ImGui's
// background draw list: under the immediate GUI overlay, over the 3D scene. Windowed only;
// runs as one of the render service's overlay painters.
class CanvasPainter {
 public:
  // Overlay painters run lowest order first; the canvases go before the immediate GUI.
  static constexpr int kOverlayOrder = 100;

  // Adds the bold UI face to ImGui's font atlas if the atlas is not built yet.
  explicit CanvasPainter(Engine& e);
  void Paint();

 private:
  void PaintNode(GameObject& go, const UiFrame& frame);
  void PaintImage(const Image& image, const UiFrame& frame);
  void PaintText(const Text& text, const UiFrame& frame);

  Engine& engine_;
  SpriteTextures textures_;
  std::set<std::string> reported_;  // sprites that failed to load, logged once
  float toImGuiX_ = 1, toImGuiY_ = 1, screenHeight_ = 0;
};

}  // namespace velmora
