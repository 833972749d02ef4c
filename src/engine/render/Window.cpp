/*
 * Brings up SDL video, a GL context and Dear ImGui in that order, and takes down whatever part of
 * it was reached. Open marks each stage in the object as soon as it succeeds; on a failure it
 * returns null, and the half-built object's destructor reads those marks to undo just those
 * stages. Afterwards a frame runs BeginOverlay, the ImGui drawing, EndOverlay and then Swap.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace velmora {

namespace {

// Where Debian and other distributions put DejaVu Sans.
const char* const kFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
};

}  // namespace

std::unique_ptr<Window> Window::Open(const RenderOptions& options, Log& log, std::string& error) {
  std::unique_ptr<Window> w(new Window());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // Set only after the init succeeded, so that the destructor's quit pairs with it; SDL counts
  // inits per subsystem.
  w->videoInit_ = true;
  // Without a display SDL falls back to its invisible drivers; a window nobody sees is no
  // window, unless someone asked for that driver by name (screenshots without X).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER=offscreen the names match and opening goes on; with the variable unset,
  // the same driver is refused.
  if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
    error = "cannot open a window: no display (SDL found only its \"" + driver + "\" video driver)";
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.width, 1), std::max(options.height, 1), flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // epoxy reports 3.3 as 33 and needs a current context to ask; 31 would be printed as 3.1.
  if (epoxy_gl_version() < 33) {
    error = "cannot create an OpenGL 3.3 core context: the driver offers version " +
            std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  // A refused swap interval costs a warning when vsync was wanted and nothing otherwise; the
  // window still opens.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
    log.Warning(std::string("RenderService: no vsync: ") + SDL_GetError());

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  w->imgui_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini beside the game
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  // The font joins the atlas before the first overlay frame, when the GL backend makes its texture
  // from the atlas.
  w->LoadFont(log);
  if (!ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_)) {
    error = "cannot start the ImGui SDL backend";
    return nullptr;
  }
  w->imguiSdl_ = true;
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "cannot start the ImGui OpenGL backend";
    return nullptr;
  }
  w->imguiGl_ = true;
  return w;
}

void Window::LoadFont(Log& log) {
  ImGuiIO& io = ImGui::GetIO();
  std::string path;
  // A non-empty VELMORA_FONT wins outright: if it names a missing file, the candidates are not
  // tried and the built-in font is used.
  if (const char* env = std::getenv("VELMORA_FONT"); env && *env) {
    path = env;
  } else {
    for (const char* candidate : kFontCandidates)
      if (std::filesystem::exists(candidate)) {
        path = candidate;
        break;
      }
  }
  if (!path.empty() && std::filesystem::exists(path)) {
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 2;
    font = io.Fonts->AddFontFromFileTTF(path.c_str(), FONT_SIZE, &config, io.Fonts->GetGlyphRangesDefault());
  }
  if (!font) {
    log.Warning("RenderService: cannot load the font \"" + path +
                "\" (set VELMORA_FONT to a .ttf file); using ImGui's built-in font");
    ImFontConfig config;
    config.SizePixels = FONT_SIZE;
    font = io.Fonts->AddFontDefault(&config);
  }
  io.FontDefault = font;
  io.FontGlobalScale = WIDGET_SCALE;
}

// The backends go before the ImGui context they are registered in, and the GL backend goes while
// the GL context is alive, since it deletes GL objects.
Window::~Window() {
  if (imguiGl_) ImGui_ImplOpenGL3_Shutdown();
  if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
  if (imgui_) ImGui::DestroyContext();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

float Window::Dpi() const {
  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  // No usable answer counts as 96, and a negative display index as display 0.
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) return 96;
  return ddpi;
}

// SDL's desktop flag contains the plain fullscreen bit, so a nonzero result covers both kinds.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::ToggleFullscreen() { SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP); }

void Window::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

void Window::BeginOverlay() {
  // The backends come first: ImGui::NewFrame uses the display size and input that the SDL one
  // fills in.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void Window::EndOverlay() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace velmora
