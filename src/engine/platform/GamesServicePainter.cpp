/*
 * Draws whichever screen the games service has open, then the unlock notice on top. Paint lays
 * down what both screens share (background, title, sign-in line, close button) and goes on to the
 * rows only for a signed-in player. Names, progress and scores are asked of the service on every
 * call, so a stored change shows at the next paint.
 */
#include "engine/platform/GamesServicePainter.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/platform/LocalGamesService.h"
#include "engine/platform/OverlayDrawing.h"
#include "engine/render/Screen.h"

namespace velmora {

namespace {
const ImU32 kInk = IM_COL32(240, 244, 248, 255);
const ImU32 kDim = IM_COL32(160, 172, 184, 255);
const ImU32 kGold = IM_COL32(255, 196, 40, 255);
const ImU32 kRow = IM_COL32(255, 255, 255, 18);
}  // namespace

void GamesServicePainter::Paint() {
  OverlayDrawing d;
  if (!d.Begin()) return;
  using SCREEN = LocalGamesService::SCREEN;
  if (service_.screen() != SCREEN::none) {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    d.FillVertical({0, 0, w, h}, IM_COL32(28, 34, 44, 250), IM_COL32(14, 18, 24, 250));
    const float margin = 0.05f * w;
    const bool achievements = service_.screen() == SCREEN::achievements;
    std::string title = achievements ? "Achievements" : "Leaderboard";
    // The first configured leaderboard gives the title, and PaintLeaderboard reads its score from
    // that same entry; change both together.
    if (!achievements && !service_.settings().leaderboards.empty())
      title = service_.settings().leaderboards.front().title;
    d.Text(margin, 0.05f * h, 0.07f * h, kInk, title);
    std::string who = service_.signedIn()                ? "Signed in as " + service_.PlayerName()
                      : service_.options().offline ? "No connection"
                                                         : "Not signed in";
    d.Text(margin, 0.13f * h, 0.035f * h, kDim, who);
    // Drawn before the sign-in check, so a player who is not signed in can still leave the screen.
    // The rectangle is the one the service's PollInput tests.
    d.Button(service_.CloseButtonRect(), "X");
    if (!service_.signedIn()) {
      std::string why = service_.options().offline ? "Connect to the internet and sign in to see your "
                                                   : "Sign in to see your ";
      d.Text(w * 0.5f, h * 0.45f, 0.045f * h, kInk, why + (achievements ? "achievements." : "scores."), 0.5f);
    } else if (achievements) {
      PaintAchievements(d, 0.2f * h);
    } else {
      PaintLeaderboard(d, 0.2f * h);
    }
  }
  // Outside the screen check, because an achievement is usually unlocked during play, with no
  // screen open.
  PaintToast(d);
}

void GamesServicePainter::PaintAchievements(const OverlayDrawing& d, float top) {
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const auto& list = service_.settings().achievements;
  int unlocked = 0;
  for (auto& a : list) unlocked += service_.IsUnlocked(a.id) ? 1 : 0;
  const float margin = 0.05f * w;
  d.Text(w - margin, 0.13f * h, 0.035f * h, kDim, fmt::format("{} of {} unlocked", unlocked, list.size()), 1.0f);
  // Rows are 0.09 of the height until the list gets too long, then shrink to leave 0.17 free at
  // the bottom, clear of the notice. With top at 0.2 there is 0.63 to share: seven rows keep full
  // size, ten get 0.063 each. The inner max avoids dividing by zero for an empty list.
  const float rowHeight = std::min(0.09f * h, (h - top - 0.17f * h) / static_cast<float>(std::max<size_t>(list.size(), 1)));
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& a = list[i];
    float y = top + rowHeight * static_cast<float>(i);
    d.Fill({margin, y + rowHeight * 0.06f, w - 2 * margin, rowHeight * 0.88f}, kRow, rowHeight * 0.15f);
    double percent = service_.AchievementPercent(a.id);
    // The same threshold at which ReportProgress raises the unlock notice.
    bool done = percent >= 100.0;
    d.Circle(margin + rowHeight * 0.5f, y + rowHeight * 0.5f, rowHeight * 0.3f, done ? kGold : kDim, done);
    d.Text(margin + rowHeight, y + rowHeight * 0.14f, rowHeight * 0.36f, done ? kInk : kDim, a.title);
    d.Text(margin + rowHeight, y + rowHeight * 0.52f, rowHeight * 0.28f, kDim, a.description);
    // Partial progress shows as a whole percentage, such as "40%"; only zero reads "Locked".
    std::string state = done ? "Unlocked" : percent > 0 ? fmt::format("{:.0f}%", percent) : "Locked";
    d.Text(w - margin - rowHeight * 0.3f, y + rowHeight * 0.3f, rowHeight * 0.34f, done ? kGold : kDim, state, 1.0f);
  }
}

void GamesServicePainter::PaintLeaderboard(const OverlayDrawing& d, float top) {
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const float margin = 0.05f * w, rowHeight = 0.1f * h;
  const auto& boards = service_.settings().leaderboards;
  // With no leaderboard configured there is no front() to read, so this falls through to the "No
  // scores yet." text.
  std::optional<int64_t> best = boards.empty() ? std::nullopt : service_.BestScore(boards.front().id);
  d.Text(w - margin, 0.13f * h, 0.035f * h, kDim, "All time", 1.0f);
  if (!best) {
    d.Text(w * 0.5f, h * 0.45f, 0.045f * h, kInk, "No scores yet.", 0.5f);
    return;
  }
  // One row is enough: the service keeps a single best score for a board, that of the local
  // player, who therefore ranks 1.
  d.Fill({margin, top, w - 2 * margin, rowHeight}, kRow, rowHeight * 0.15f);
  d.Text(margin + rowHeight * 0.4f, top + rowHeight * 0.28f, rowHeight * 0.42f, kGold, "1");
  d.Text(margin + rowHeight * 1.2f, top + rowHeight * 0.28f, rowHeight * 0.42f, kInk, service_.PlayerName());
  d.Text(w - margin - rowHeight * 0.3f, top + rowHeight * 0.28f, rowHeight * 0.42f, kInk, std::to_string(*best), 1.0f);
}

void GamesServicePainter::PaintToast(const OverlayDrawing& d) {
  if (service_.toast().empty()) return;
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // At the top over the game; at the bottom over the service's own screens, whose titles are on top.
  const float top = service_.ShowingScreen() ? 0.875f * h : 0.03f * h;
  OverlayRect box{w * 0.5f - 0.3f * w, top, 0.6f * w, 0.11f * h};
  d.Fill(box, IM_COL32(20, 24, 30, 235), box.height * 0.3f);
  d.Circle(box.x + box.height * 0.5f, box.y + box.height * 0.5f, box.height * 0.3f, kGold);
  d.Text(box.x + box.height, box.y + box.height * 0.14f, box.height * 0.3f, kDim, "Achievement unlocked");
  d.Text(box.x + box.height, box.y + box.height * 0.48f, box.height * 0.36f, kInk, service_.toast());
}

}  // namespace velmora
