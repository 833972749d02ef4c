#pragma once
#include <string>

namespace velmora {

// How the render service opens its window; headless it only sets the screen size.
struct RenderOptions {
  int width = 1280;   // pixels
  int height = 720;   // pixels
  std::string title = "Velmora";
  bool fullscreen = false;  // fullscreen desktop; F11 toggles it at run time
  bool vsync = false;       // wait for the display's refresh on each swap
};

}  // namespace velmora
