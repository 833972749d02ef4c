#pragma once
#include <memory>
#include <string>

#include "engine/render/RenderOptions.h"

struct SDL_Window;
union SDL_Event;
struct ImFont;

namespace velmora {

class Log;

// The SDL window with its OpenGL 3.3 core context and the Dear ImGui context drawn over it.
// Owns SDL's video subsystem while it lives.
class Window {
 public:
  // Opens the window; null with the reason in `error` when there is no display or no
  // suitable GL context.
  static std::unique_ptr<Window> Open(const RenderOptions& options, Log& log, std::string& error);
  ~Window();
  Window(const Window&) = delete;

  void DrawableSize(int& width, int& height) const;
  float Dpi() const;
  void ToggleFullscreen();
  bool fullscreen() const;
  // Hands an event to ImGui (mouse position for its windows, text input).
  void ProcessEvent(const SDL_Event& event);
  // Starts an ImGui frame; between these two, overlay painters and OnGUI draw.
  void BeginOverlay();
  // Draws the ImGui frame into the bound framebuffer.
  void EndOverlay();
  void Swap();

  ImFont* font = nullptr;  // DejaVu Sans at FONT_SIZE pixels; ImGui's default font too

  static constexpr float FONT_SIZE = 48;       // pixels of the font atlas
  static constexpr float WIDGET_SCALE = 0.5f;  // ImGui widgets draw at 24 px

 private:
  Window() = default;
  void LoadFont(Log& log);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool videoInit_ = false, imgui_ = false, imguiSdl_ = false, imguiGl_ = false;
};

}  // namespace velmora
