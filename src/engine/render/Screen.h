#pragma once

namespace velmora {

// The size of the game's view in pixels, windowed or headless. The render service keeps it
// current (window resizes, fullscreen); headless it stays at the size it was installed with.
struct Screen {
  static inline int width = 1280;    // pixels
  static inline int height = 720;    // pixels
  static inline float dpi = 96;      // dots per inch of the display; 96 where unknown
  static inline float scale = 1;     // dpi / 96: multiply sizes meant for a 96 dpi screen
  static inline bool fullScreen = false;
};

}  // namespace velmora
