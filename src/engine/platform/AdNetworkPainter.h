#pragma once

namespace velmora {

class LocalAdNetwork;

// Draws the local network's full-screen advert and its banner strip. Windowed only; runs as
// one of the render service's overlay painters.
class AdNetworkPainter {
 public:
  explicit AdNetworkPainter(const LocalAdNetwork& network) : network_(network) {}
  void Paint();

 private:
  void PaintAdvert();
  void PaintBanner();
  const LocalAdNetwork& network_;
};

}  // namespace velmora
