/*
 * Draws the banner strip and the full-screen advert as overlay shapes and text. It only reads the
 * network: elapsed time, button rectangles and the skip and close conditions come from
 * LocalAdNetwork, so the buttons drawn are the ones its PollInput tests. Positions are worked out
 * again on every call from the current screen size.
 */
#include "engine/platform/AdNetworkPainter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/OverlayDrawing.h"
#include "engine/render/Screen.h"

namespace velmora {

namespace {
// The network's own house advert, for a puzzle game that does not exist.
constexpr const char* kProductTitle = "ORCHARD MATCH";
constexpr const char* kProductLine = "Match the fruit. Grow the orchard.";
constexpr const char* kCallToAction = "Play free";
const ImU32 kTestModeInk = IM_COL32(255, 214, 10, 255);
}  // namespace

void AdNetworkPainter::Paint() {
  PaintBanner();  // under the advert, which covers everything
  if (network_.ShowingFullScreen()) PaintAdvert();
}

void AdNetworkPainter::PaintAdvert() {
  OverlayDrawing d;
  if (!d.Begin()) return;
  // advert() is null while no advert shows, so this may run only after the ShowingFullScreen()
  // check in Paint.
  const LocalAdNetwork::Advert& ad = *network_.advert();
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const float t = static_cast<float>(ad.elapsed);
  d.FillVertical({0, 0, w, h}, IM_COL32(24, 92, 52, 255), IM_COL32(8, 36, 22, 255));

  // A few fruit bobbing over the title, so a frozen frame is easy to tell from a live one.
  const ImU32 fruit[] = {IM_COL32(230, 57, 70, 255), IM_COL32(255, 183, 3, 255), IM_COL32(142, 202, 230, 255),
                         IM_COL32(251, 133, 0, 255), IM_COL32(168, 218, 120, 255)};
  for (int i = 0; i < 5; ++i) {
    float x = w * (0.3f + 0.1f * static_cast<float>(i));
    // Adding i to the angle puts each fruit one radian ahead of its left neighbour. The swing is
    // 3% of the screen height, about 2.1 seconds a cycle.
    float y = h * 0.3f + std::sin(t * 3.0f + static_cast<float>(i)) * h * 0.03f;
    d.Circle(x, y, h * 0.045f, fruit[i]);
  }
  d.Text(w * 0.5f, h * 0.42f, h * 0.11f, IM_COL32(255, 255, 255, 255), kProductTitle, 0.5f);
  d.Text(w * 0.5f, h * 0.56f, h * 0.045f, IM_COL32(220, 240, 225, 255), kProductLine, 0.5f);
  OverlayRect cta{w * 0.5f - h * 0.2f, h * 0.66f, h * 0.4f, h * 0.1f};
  d.Fill(cta, IM_COL32(255, 183, 3, 255), cta.height * 0.5f);
  d.Text(w * 0.5f, cta.y + cta.height * 0.22f, cta.height * 0.55f, IM_COL32(40, 30, 0, 255), kCallToAction, 0.5f);

  // The countdown, top-left, and the time bar along the bottom.
  const float left = static_cast<float>(LocalAdNetwork::ADVERT_SECONDS) - t;
  const bool rewarded = ad.kind == ServiceSettings::PlacementKind::Rewarded;
  // Rounding up keeps the number from reaching 0 while time is left: with 1.8 seconds to go it
  // shows 2, and it stays at 1 through the last second.
  const int seconds = static_cast<int>(std::ceil(left));
  std::string status = left <= 0 ? (rewarded ? "Reward earned" : "Ad")
                       : rewarded ? fmt::format("Reward in {}", seconds)
                                  : fmt::format("Ad  {}", seconds);
  const float margin = 0.03f * h, line = OverlayButton::Size() * 0.5f;
  // The box width is estimated at 0.6 line heights a character plus half a line of padding on both
  // sides: "Ad  4" has five characters, so 3 + 1 = 4 line heights.
  d.Fill({margin, margin, line * 0.6f * static_cast<float>(status.size()) + line, line * 2}, IM_COL32(0, 0, 0, 140),
         line * 0.5f);
  d.Text(margin + line * 0.5f, margin + line * 0.5f, line, IM_COL32(255, 255, 255, 255), status);
  // Elapsed time keeps growing until the player closes the advert, so without the clamp the bar
  // would run past the right edge. At 2.5 of 5 seconds it is half full.
  float done = std::clamp(t / LocalAdNetwork::ADVERT_SECONDS, 0.0f, 1.0f);
  d.Fill({0, h - h * 0.012f, w, h * 0.012f}, IM_COL32(0, 0, 0, 160));
  d.Fill({0, h - h * 0.012f, w * done, h * 0.012f}, IM_COL32(255, 183, 3, 255));

  if (network_.testMode()) d.Text(w * 0.5f, margin, h * 0.05f, kTestModeInk, "TEST MODE", 0.5f);

  LocalAdNetwork::Layout layout = network_.CurrentLayout();
  // The close button takes the skip button's turn once the countdown ends. Before that a video
  // shows the skip button, passed as false until it can be pressed, and a rewarded advert shows no
  // button.
  if (network_.CanClose()) {
    d.Button(layout.close, "X");
  } else if (ad.kind == ServiceSettings::PlacementKind::Video) {
    float wait = LocalAdNetwork::SKIP_AFTER_SECONDS - t;
    if (network_.CanSkip()) d.Button(layout.skip, "Skip >>");
    else d.Button(layout.skip, fmt::format("Skip in {}", static_cast<int>(std::ceil(wait))), false);
  }
}

void AdNetworkPainter::PaintBanner() {
  if (!network_.bannerVisible()) return;
  OverlayDrawing d;
  if (!d.Begin()) return;
  OverlayRect r = network_.CurrentLayout().banner;
  d.FillVertical(r, IM_COL32(30, 110, 62, 255), IM_COL32(12, 52, 30, 255));
  const float text = r.height * 0.42f, top = r.y + (r.height - text) * 0.5f;
  // The plate spans 0.2 to 0.9 of the strip height from the left, so its middle is 0.55, where the
  // label below is centred.
  d.Fill({r.x + r.height * 0.2f, r.y + r.height * 0.25f, r.height * 0.7f, r.height * 0.5f}, IM_COL32(255, 183, 3, 255),
         r.height * 0.1f);
  d.Text(r.x + r.height * 0.55f, r.y + r.height * 0.32f, r.height * 0.36f, IM_COL32(40, 30, 0, 255), "Ad", 0.5f);
  d.Text(r.x + r.height * 1.1f, top, text, IM_COL32(255, 255, 255, 255),
         fmt::format("{}  -  {}", kProductTitle, kCallToAction));
  if (network_.testMode()) d.Text(r.x + r.width - r.height * 0.3f, top, text, kTestModeInk, "TEST MODE", 1.0f);
}

}  // namespace velmora
