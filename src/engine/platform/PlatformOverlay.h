#pragma once

namespace velmora {

class Engine;

// What the platform's own screens (a full-screen advert, the games service's achievements
// and leaderboard) mean to the rest of the engine.
class PlatformOverlay {
 public:
  // Drawn after the game's canvases (order 100), so a platform screen covers the game.
  static constexpr int PAINTER_ORDER = 1000;
  // True while a platform screen covers the game: the game's UI should not take pointer
  // events then, as they belong to the screen's own buttons.
  static bool CoversScreen(const Engine& e);
};

}  // namespace velmora
