#pragma once

namespace velmora {

class LocalGamesService;
class OverlayDrawing;

// Draws the local games service's achievements and leaderboard screens and its
// "achievement unlocked" notice. Windowed only; runs as one of the render service's
// overlay painters.
class GamesServicePainter {
 public:
  explicit GamesServicePainter(LocalGamesService& service) : service_(service) {}
  void Paint();

 private:
  void PaintAchievements(const OverlayDrawing& d, float top);
  void PaintLeaderboard(const OverlayDrawing& d, float top);
  void PaintToast(const OverlayDrawing& d);
  LocalGamesService& service_;
};

}  // namespace velmora
