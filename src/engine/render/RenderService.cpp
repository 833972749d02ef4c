/*
 * Owns the output side of the frame: it takes in window events, advances particles, updates
 * visibility, draws the cameras and overlay, then paces the loop. Install builds the window before
 * the renderer and hands both to the service; headless, both pointers stay null, and PollInput and
 * Render return at once while the particle and visibility steps still run. The static Screen
 * fields link the steps: RefreshScreenSize writes them from the window, and Render takes its frame
 * size from them.
 */
#include "engine/render/RenderService.h"

#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

namespace velmora {

static_assert(RenderService::FONT_SIZE == Window::FONT_SIZE);

namespace {
// A function-local static, so LastError can be called before any Install and then returns an empty
// string.
std::string& InstallError() {
  static std::string error;
  return error;
}
}  // namespace

const std::string& RenderService::LastError() { return InstallError(); }

RenderService* RenderService::Install(Engine& e, const RenderOptions& options) {
  InstallError().clear();
  Screen::width = std::max(options.width, 1);
  Screen::height = std::max(options.height, 1);
  Screen::dpi = 96;
  Screen::scale = 1;
  Screen::fullScreen = false;
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> gl;
  if (!e.options.headless) {
    std::string error;
    window = Window::Open(options, e.log, error);
    if (window) {
      gl = std::make_unique<GlRenderer>(e.log);
      if (!gl->Init(error)) {
        // The renderer goes before the window, because its GL objects need the context the window
        // owns.
        gl.reset();
        window.reset();
        error = "cannot set up the renderer: " + error;
      }
    }
    if (!window) {
      InstallError() = error;
      return nullptr;
    }
  }
  return e.AddService<RenderService>(options, std::move(window), std::move(gl));
}

RenderService::RenderService(Engine& e, RenderOptions options, std::unique_ptr<Window> window,
                             std::unique_ptr<GlRenderer> gl)
    : EngineService(e), options_(std::move(options)), window_(std::move(window)), gl_(std::move(gl)) {
  if (window_) RefreshScreenSize();
}

RenderService::~RenderService() {
  gl_.reset();  // GL objects go while the context still exists
  window_.reset();
}

void RenderService::AddEventListener(std::function<void(const SDL_Event&)> listener) {
  listeners_.push_back(std::move(listener));
}

void RenderService::AddOverlayPainter(int order, std::function<void()> painter) {
  // upper_bound finds the place after equal orders: adding 10 to 0, 10, 20 inserts at index 2.
  // Render relies on this sorting to split the list at COVER_GUI_ORDER.
  auto at = std::upper_bound(painters_.begin(), painters_.end(), order,
                             [](int o, const Painter& p) { return o < p.order; });
  painters_.insert(at, Painter{order, std::move(painter)});
}

ImFont* RenderService::font() const { return window_ ? window_->font : nullptr; }

void RenderService::RefreshScreenSize() {
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  // A zero size leaves the previous one in place, so Screen never holds an empty view.
  if (w > 0 && h > 0) {
    Screen::width = w;
    Screen::height = h;
  }
  Screen::dpi = window_->Dpi();
  // 144 dpi gives 1.5; 480 dpi would give 5 and is held at 4.
  Screen::scale = std::clamp(Screen::dpi / 96.0f, 0.5f, 4.0f);
  Screen::fullScreen = window_->fullscreen();
}

void RenderService::PollInput() {
  if (!window_) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    window_->ProcessEvent(ev);
    if (ev.type == SDL_QUIT) {
      engine.quitRequested = true;
      continue;
    }
    // Press, auto-repeat and release are all kept from the listeners, but only the first press
    // toggles, so holding the key does not flip the mode repeatedly.
    if ((ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) && ev.key.keysym.sym == SDLK_F11) {
      if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
        window_->ToggleFullscreen();
        RefreshScreenSize();
      }
      continue;
    }
    if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F12 && !ev.key.repeat) {
      // What the player sees now (the last frame drawn), into $VELMORA_SCREENSHOT_DIR or the
      // working directory.
      const char* dir = std::getenv("VELMORA_SCREENSHOT_DIR");
      std::string path = std::string(dir && *dir ? dir : ".") + "/velmora-" + std::to_string(++screenshotsTaken_) + ".png";
      SaveScreenshot(path);  // says where it went, or why it could not
      continue;
    }
    if (ev.type == SDL_WINDOWEVENT &&
        (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED))
      RefreshScreenSize();  // the next frame's target and viewport follow Screen
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i](ev);
  }
}

void RenderService::AfterRoutines(float dt) {
  RenderRegistry<ParticleEffect>::Active(engine, effects_);
  // The effects share one generator, so the order they are visited in affects which numbers each
  // one gets.
  for (ParticleEffect* p : effects_) p->Simulate(dt, particleRandom_);
}

void RenderService::EndOfFrame() { lastVisibilityChanges = visibility_.Update(engine); }

void RenderService::Render() {
  if (!window_) return;
  auto start = std::chrono::steady_clock::now();
  gl_->BeginFrame(Screen::width, Screen::height);
  SceneLighting lighting = SceneLighting::Gather(engine);
  auto cameras = Camera::RenderingCameras();
  auto renderers = RenderRegistry<MeshRenderer>::Active(engine);
  auto effects = RenderRegistry<ParticleEffect>::Active(engine);
  // A camera that clears colour hides everything drawn before it; start from the last one.
  size_t first = 0;
  // With flags sky, depthOnly, sky, depthOnly, first ends at 2 and only the last two cameras are
  // drawn.
  for (size_t i = 0; i < cameras.size(); ++i)
    if (cameras[i]->clearFlags != Camera::CLEAR_FLAGS::depthOnly) first = i;
  // When no camera clears colour, first is still 0 and that camera is depthOnly, so the frame is
  // cleared here instead. The empty test must come first, as it guards the index.
  if (cameras.empty() || cameras[first]->clearFlags == Camera::CLEAR_FLAGS::depthOnly) gl_->Clear(Color::black());
  for (size_t i = first; i < cameras.size(); ++i) gl_->DrawCamera(*cameras[i], lighting, renderers, effects);

  window_->BeginOverlay();
  // Painters below COVER_GUI_ORDER, then OnGUI, then the ones that cover everything (a
  // full-screen advert must hide the game's own overlay text too).
  size_t i = 0;
  // The index carries on past OnGUI: with orders 0, 500 and 1000, the first two paint before it
  // and the last after.
  for (; i < painters_.size() && painters_[i].order < COVER_GUI_ORDER; ++i) painters_[i].paint();
  engine.ForEachGUI([](Component& c) { c.OnGUI(); });
  for (; i < painters_.size(); ++i) painters_[i].paint();
  window_->EndOverlay();

  // Asked for again because Screen can differ from the window, for instance when a zero size was
  // ignored.
  int windowW = 0, windowH = 0;
  window_->DrawableSize(windowW, windowH);
  gl_->Present(windowW, windowH);
  lastDrawCalls = gl_->drawCalls;
  lastTriangles = gl_->triangles;
  if (!pendingScreenshot_.empty()) {
    std::string path = std::move(pendingScreenshot_);
    // A moved-from string has no guaranteed content; clearing it makes sure one request is served
    // once, even if saving fails.
    pendingScreenshot_.clear();
    SaveScreenshot(path);
  }
  window_->Swap();
  ++framesRendered;
  lastRenderMilliseconds = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
  CapFrameRate();
}

void RenderService::CapFrameRate() {
  int rate = engine.time.targetFrameRate;
  auto now = std::chrono::steady_clock::now();
  lastSleepMilliseconds = 0;
  // A rate of zero or less means no cap, and the first frame has no earlier end to measure from.
  if (rate > 0 && lastFrameEnd_ != std::chrono::steady_clock::time_point{}) {
    auto due = lastFrameEnd_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(1.0 / rate));
    if (now < due) {
      std::this_thread::sleep_until(due);
      auto woke = std::chrono::steady_clock::now();
      lastSleepMilliseconds = std::chrono::duration<float, std::milli>(woke - now).count();
      now = woke;
    }
  }
  // The actual end is stored, not the due time, so a late frame is not made up for. At 50 fps
  // after an end at 100 ms, finishing at 112 sleeps until 120; finishing at 130 sleeps not at all,
  // and the next is due at 150.
  lastFrameEnd_ = now;
}

bool RenderService::SaveScreenshot(const std::string& path) {
  ImageRgba image;
  if (!gl_ || !gl_->ReadFrame(image)) {
    engine.log.Error("Screenshot " + path + ": " + (gl_ ? "no frame has been rendered yet" : "no window (headless)"));
    return false;
  }
  std::string error;
  if (!WritePng(path, image, error)) {
    engine.log.Error("Screenshot " + error);
    return false;
  }
  engine.log.Info("Screenshot saved to " + path);
  return true;
}

// Only one path is held: a second request before the next Render replaces the first, and an empty
// path cancels it.
void RenderService::RequestScreenshot(const std::string& path) { pendingScreenshot_ = path; }

}  // namespace velmora
