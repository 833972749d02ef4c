/*
 * Keeps a local player's achievements and best scores in a store of its own and answers requests
 * the way an online service would, through callbacks after a delay. The order is Initialize,
 * Activate, Authenticate; reports are refused until the sign-in has gone through. Accepted work
 * waits in pending_ and is written to the store only when PollInput runs it, just before the
 * callback. The screens read progress and scores back from that store.
 */
#include "engine/platform/LocalGamesService.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/platform/GamesServicePainter.h"
#include "engine/platform/PlatformOverlay.h"
#include "engine/render/RenderService.h"

namespace velmora {

namespace {
constexpr const char* kPlayerNameKey = "player_name";
constexpr const char* kDefaultPlayerName = "Player";
// The prefixes keep an achievement and a leaderboard with the same id from overwriting each other.
std::string ProgressKey(const std::string& id) { return "achievement/" + id; }
std::string ScoreKey(const std::string& id) { return "leaderboard/" + id; }
}  // namespace

LocalGamesService* LocalGamesService::Install(Engine& e, const PlatformOptions& options) {
  if (auto* existing = e.GetService<LocalGamesService>()) return existing;
  InputService::Install(e);  // the close button reads this frame's input, so input must run first
  auto* service = e.AddService<LocalGamesService>(options, ServiceSettings::App());
  if (!options.headless && !e.options.headless) {
    if (auto* render = e.GetService<RenderService>()) {
      service->painter_ = std::make_unique<GamesServicePainter>(*service);
      GamesServicePainter* painter = service->painter_.get();
      // The painter belongs to the service and the callback keeps only a bare pointer, so the
      // service must live for as long as painters are called.
      render->AddOverlayPainter(PlatformOverlay::PAINTER_ORDER, [painter] { painter->Paint(); });
    } else {
      e.log.Warning("LocalGamesService: no render service, so its screens are not drawn");
    }
  }
  return service;
}

std::unique_ptr<Store> LocalGamesService::OpenStore(Engine& e, const PlatformOptions& options) {
  // Without a save directory the store is in memory, and progress ends with the service.
  if (options.saveDir.empty()) return std::make_unique<Store>(Store::Memory{});
  // Beside the game's save, never inside its database: losing one must not touch the other.
  std::string dir = (std::filesystem::path(options.saveDir) / "games-service").string();
  return std::make_unique<Store>(dir, [&e](const std::string& w) { e.log.Warning("GamesService: " + w); });
}

// OpenStore gets the member options_ because the parameter has been moved from by then. Members
// are initialised in declaration order, so options_ must stay declared before store_.
LocalGamesService::LocalGamesService(Engine& e, PlatformOptions options, ServiceSettings settings)
    : EngineService(e), options_(std::move(options)), settings_(std::move(settings)), store_(OpenStore(e, options_)) {}

LocalGamesService::~LocalGamesService() = default;

void LocalGamesService::Debug(const std::string& line) {
  if (debugLog_) engine.log.Info("GamesService: " + line);
}

void LocalGamesService::AnswerLater(float delay, Callback callback, bool success) {
  // The callback is moved into the queued call, which outlives the caller's frame. It may be
  // empty, for callers that want no answer.
  pending_.At(engine.time.unscaledTime + delay, engine.time.frameCount, [callback = std::move(callback), success] {
    if (callback) callback(success);
  });
}

void LocalGamesService::Initialize(const GamesServiceConfig&) {
  initialized_ = true;
  Debug("initialised");
}

void LocalGamesService::Activate() {
  // Leaves active_ false, so sign-in and reports are refused; calling Activate again after
  // Initialize puts that right.
  if (!initialized_) {
    engine.log.Warning("GamesService: Activate before Initialize; the service stays inactive");
    return;
  }
  active_ = true;
  Debug("active as the provider of achievements and leaderboards");
}

void LocalGamesService::Authenticate(Callback callback) {
  // Recorded ahead of the checks, so refused requests are listed as well.
  requests_.push_back({Request::KIND::authenticate, "", 0});
  if (!active_) {
    Debug("sign-in refused: the service is not active");
    // Even with no delay the answer goes through the queue, so the callback does not run inside
    // Authenticate.
    AnswerLater(0, std::move(callback), false);
    return;
  }
  if (options_.offline) {
    pending_.At(engine.time.unscaledTime + OFFLINE_TIMEOUT_SECONDS, engine.time.frameCount,
                [this, callback = std::move(callback)] {
                  Debug("sign-in failed: no network");
                  if (callback) callback(false);
                });
    return;
  }
  pending_.At(engine.time.unscaledTime + SIGN_IN_SECONDS, engine.time.frameCount,
              [this, callback = std::move(callback)] {
                // The default name is written only when none is stored, so a name already there
                // survives later sign-ins.
                if (!store_->Exists(kPlayerNameKey)) store_->SaveString(kPlayerNameKey, kDefaultPlayerName);
                // Set before the callback runs, so the game may send reports from inside it. Those
                // sent during the sign-in delay are still refused.
                signedIn_ = true;
                Debug("signed in as " + PlayerName());
                if (callback) callback(true);
              });
}

// True means the report is refused and a false answer is already queued, so the caller must simply
// return. On false the callback is untouched and the caller still has to answer it. Being offline
// is tested before sign-in, as it answers after the longer network timeout.
bool LocalGamesService::RefuseReport(const Callback& callback) {
  if (!active_) {
    Debug("report refused: the service is not active");
    AnswerLater(REPORT_SECONDS, callback, false);
    return true;
  }
  if (options_.offline) {
    Debug("report failed: no network");
    AnswerLater(OFFLINE_TIMEOUT_SECONDS, callback, false);
    return true;
  }
  if (!signedIn_) {
    Debug("report refused: nobody is signed in");
    AnswerLater(REPORT_SECONDS, callback, false);
    return true;
  }
  return false;
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double percent, Callback callback) {
  requests_.push_back({Request::KIND::progress, achievementId, percent});
  if (RefuseReport(callback)) return;
  const ServiceSettings::Achievement* a = settings_.FindAchievement(achievementId);
  // NaN has to be stopped here, since clamp would let it through; infinities are refused too.
  if (!a || !std::isfinite(percent)) {
    Debug(fmt::format("report refused: no achievement \"{}\" or no progress value", achievementId));
    AnswerLater(REPORT_SECONDS, std::move(callback), false);
    return;
  }
  std::string id = a->id, title = a->title;
  // Out-of-range values are accepted and limited: 130 counts as 100, -5 as 0.
  double value = std::clamp(percent, 0.0, 100.0);
  pending_.At(engine.time.unscaledTime + REPORT_SECONDS, engine.time.frameCount,
              [this, id, title, value, callback = std::move(callback)] {
                // Read when the call runs, not when the report was made, so of several reports
                // waiting together each compares with what the one before it stored.
                double before = AchievementPercent(id);
                // Progress never falls: with 40 stored, a report of 25 changes nothing but is
                // still answered true.
                if (value > before) store_->SaveFloat(ProgressKey(id), static_cast<float>(value));
                // Only the step across 100 raises the notice, so reporting a finished achievement
                // again stays quiet. There is one notice slot: a second unlock replaces the first
                // and restarts its time.
                if (before < 100.0 && value >= 100.0) {
                  toast_ = title;
                  toastUntil_ = engine.time.unscaledTime + TOAST_SECONDS;
                  Debug("unlocked " + title);
                }
                if (callback) callback(true);
              });
}

void LocalGamesService::ReportScore(int64_t score, const std::string& leaderboardId, Callback callback) {
  // The conversion to double affects only this record; the score that is stored keeps its full
  // integer value.
  requests_.push_back({Request::KIND::score, leaderboardId, static_cast<double>(score)});
  if (RefuseReport(callback)) return;
  if (!settings_.FindLeaderboard(leaderboardId)) {
    Debug(fmt::format("report refused: no leaderboard \"{}\"", leaderboardId));
    AnswerLater(REPORT_SECONDS, std::move(callback), false);
    return;
  }
  pending_.At(engine.time.unscaledTime + REPORT_SECONDS, engine.time.frameCount,
              [this, leaderboardId, score, callback = std::move(callback)] {
                std::optional<int64_t> best = BestScore(leaderboardId);
                // The first score is kept whatever its value, even 0 or below; after that only a
                // higher one is, and a tie writes nothing.
                if (!best || score > *best) {
                  // Saved as text because a float holds whole numbers exactly only up to 16777216.
                  // BestScore parses it back.
                  store_->SaveString(ScoreKey(leaderboardId), std::to_string(score));
                  Debug(fmt::format("new best score {} on {}", score, leaderboardId));
                }
                if (callback) callback(true);
              });
}

// Opens whether or not anyone is signed in; the painter then shows a prompt to sign in instead of
// the list.
void LocalGamesService::ShowAchievementsUI() {
  requests_.push_back({Request::KIND::showAchievements, "", 0});
  screen_ = SCREEN::achievements;
}

void LocalGamesService::ShowLeaderboardUI() {
  requests_.push_back({Request::KIND::showLeaderboard, "", 0});
  screen_ = SCREEN::leaderboard;
}

std::string LocalGamesService::PlayerName() { return store_->LoadString(kPlayerNameKey, kDefaultPlayerName); }

double LocalGamesService::AchievementPercent(const std::string& achievementId) {
  return store_->LoadFloat(ProgressKey(achievementId), 0.0f);
}

std::optional<int64_t> LocalGamesService::BestScore(const std::string& leaderboardId) {
  std::string text = store_->LoadString(ScoreKey(leaderboardId), "");
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits: "120" gives 120, while a missing entry, "120x" or
  // an overflow counts as no score.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

OverlayRect LocalGamesService::CloseButtonRect() const { return OverlayButton::TopRight(1); }

void LocalGamesService::PollInput() {
  // The old notice expires before the queue runs, so one raised further down in this frame gets
  // its full time.
  if (!toast_.empty() && engine.time.unscaledTime >= toastUntil_) toast_.clear();
  closeButton_.rect = CloseButtonRect();
  if (closeButton_.Update(ShowingScreen())) CloseScreen();
  // After the close button, so a screen opened from a callback is not closed by a press in the
  // same frame.
  pending_.RunDue(engine.time.unscaledTime, engine.time.frameCount);
}

}  // namespace velmora
