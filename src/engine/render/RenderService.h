#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/render/RenderOptions.h"
#include "engine/render/VisibilityTracker.h"

union SDL_Event;
struct ImFont;

namespace velmora {

class Engine;
class GlRenderer;
class ParticleEffect;
class Window;

// The window and the renderer. Windowed, it owns the SDL window, the GL context and the
// ImGui context, pumps platform events and draws each frame: every rendering camera in
// depth order, then the overlay painters (the UI) and OnGUI. Headless there is no window,
// but cameras, the screen size, visibility and particles work the same.
class RenderService : public EngineService {
 public:
  // Installs the service; headless when the engine is. Windowed, null when no window or GL
  // 3.3 context can be made, with the reason in LastError() (the program then runs
  // headless instead).
  static RenderService* Install(Engine& e, const RenderOptions& options = {});
  static const std::string& LastError();

  // Use Install; public for Engine::AddService.
  RenderService(Engine& e, RenderOptions options, std::unique_ptr<Window> window, std::unique_ptr<GlRenderer> gl);
  ~RenderService() override;

  bool headless() const { return window_ == nullptr; }

  // Every platform event but the quit request and the F11 fullscreen key, in arrival order,
  // during this service's PollInput (the first step of the frame). Windowed only.
  void AddEventListener(std::function<void(const SDL_Event&)> listener);
  // Drawn every rendered frame after the 3D scene, lowest order first (equal orders in the
  // order added), inside one ImGui frame. OnGUI of the components runs after the painters
  // below COVER_GUI_ORDER and before the rest, which cover it (platform screens).
  void AddOverlayPainter(int order, std::function<void()> painter);
  static constexpr int COVER_GUI_ORDER = 1000;

  // Writes the last rendered frame to a PNG now; false (and a logged error) headless, before
  // the first frame, or when the file cannot be written.
  bool SaveScreenshot(const std::string& path);
  // Writes a PNG of the next rendered frame.
  void RequestScreenshot(const std::string& path);

  // The UI font (DejaVu Sans at FONT_SIZE pixels; ImGui's default). Null headless.
  ImFont* font() const;
  static constexpr float FONT_SIZE = 48;

  // --- for stats and tests ---
  int framesRendered = 0;
  float lastRenderMilliseconds = 0;  // CPU time of the last Render, swap included, sleep not
  int lastDrawCalls = 0;
  long lastTriangles = 0;  // drawn by the last Render's draw calls (before clipping and culling)
  float lastSleepMilliseconds = 0;  // time the frame cap slept at the end of the last Render
  int lastVisibilityChanges = 0;

  void PollInput() override;
  void AfterRoutines(float dt) override;
  void EndOfFrame() override;
  void Render() override;

 private:
  struct Painter {
    int order;
    std::function<void()> paint;
  };
  void RefreshScreenSize();
  void CapFrameRate();

  RenderOptions options_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> gl_;
  VisibilityTracker visibility_;
  std::mt19937 particleRandom_{20240611};  // apart from the game's seeded Random
  std::vector<ParticleEffect*> effects_;  // this frame's, kept for its room
  std::vector<std::function<void(const SDL_Event&)>> listeners_;
  std::vector<Painter> painters_;
  std::string pendingScreenshot_;
  int screenshotsTaken_ = 0;  // F12 presses this run, numbering their files
  std::chrono::steady_clock::time_point lastFrameEnd_{};
};

}  // namespace velmora
