#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/platform/GamesServiceConfig.h"
#include "engine/platform/OverlayButton.h"
#include "engine/platform/PendingCallbacks.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/store/Store.h"

namespace velmora {

class GamesServicePainter;

// The online games service, run on the device: a local player profile, the app's
// achievements and leaderboards (from ServiceSettings), and its own achievements and
// leaderboard screens. Progress is kept in its own store, <saveDir>/games-service/, apart
// from the game's save. It offers what such a service's SDK offers: initialise with a client
// configuration, debug logging, activate as the app's provider, authenticate, report
// achievement progress and scores with a completion callback, and open the two screens.
//
// Answers come from PollInput (the first step of a frame) after a short round trip on the
// unscaled clock, never inside the call that asked. Reports need an activated service and a
// signed-in player, else they answer false and change nothing; a report with an identifier
// the service does not know answers false. Offline (PlatformOptions::offline) sign-in and every
// report answer false after OFFLINE_TIMEOUT_SECONDS, as when no network answers; nothing is
// queued for later. The screens open at once, signed in or not, and show what they can.
class LocalGamesService : public EngineService {
 public:
  static constexpr float SIGN_IN_SECONDS = 0.8f;          // the sign-in round trip
  static constexpr float REPORT_SECONDS = 0.25f;          // a report's round trip
  static constexpr float OFFLINE_TIMEOUT_SECONDS = 3.0f;  // how long a request waits for no network
  static constexpr float TOAST_SECONDS = 3.0f;            // the "achievement unlocked" notice

  using Callback = std::function<void(bool success)>;
  enum class SCREEN { none, achievements, leaderboard };

  // What reached the service, in order, for tests and the autoplay bot's log.
  struct Request {
    enum class KIND { authenticate, progress, score, showAchievements, showLeaderboard };
    KIND kind;
    std::string id;     // achievement or leaderboard id; empty for the others
    double value = 0;   // percent or score
  };

  // Installs the service (and Input, which its screens' close button reads) with the
  // achievements and leaderboards of ServiceSettings::App().
  static LocalGamesService* Install(Engine& e, const PlatformOptions& options);

  LocalGamesService(Engine& e, PlatformOptions options, ServiceSettings settings);
  ~LocalGamesService() override;

  // --- the SDK ---
  void Initialize(const GamesServiceConfig& config);
  // With debug logging on, the service writes what it does to the engine log ("GamesService: ...").
  void SetDebugLogEnabled(bool on) { debugLog_ = on; }
  // Makes the service the app's provider of achievements and leaderboards; needs Initialize.
  void Activate();
  void Authenticate(Callback callback);
  // Progress is in percent; 100 unlocks. Progress never goes back.
  void ReportProgress(const std::string& achievementId, double percent, Callback callback);
  // A leaderboard keeps the player's best score.
  void ReportScore(int64_t score, const std::string& leaderboardId, Callback callback);
  void ShowAchievementsUI();
  void ShowLeaderboardUI();

  // --- the screens (the pointer, tests and the autoplay bot) ---
  SCREEN screen() const { return screen_; }
  bool ShowingScreen() const { return screen_ != SCREEN::none; }
  void CloseScreen() { screen_ = SCREEN::none; }

  // --- state, for the screens and tests ---
  bool initialized() const { return initialized_; }
  bool active() const { return active_; }
  bool signedIn() const { return signedIn_; }
  std::string PlayerName();
  double AchievementPercent(const std::string& achievementId);  // 0 when never reported
  bool IsUnlocked(const std::string& achievementId) { return AchievementPercent(achievementId) >= 100.0; }
  std::optional<int64_t> BestScore(const std::string& leaderboardId);
  const std::vector<Request>& requests() const { return requests_; }
  // Answers (and the progress and scores they record) still on their way.
  size_t pendingAnswers() const { return pending_.size(); }
  const ServiceSettings& settings() const { return settings_; }
  const PlatformOptions& options() const { return options_; }
  // The title of the last achievement unlocked, while its notice shows; empty otherwise.
  const std::string& toast() const { return toast_; }
  OverlayRect CloseButtonRect() const;

  void PollInput() override;

 private:
  static std::unique_ptr<Store> OpenStore(Engine& e, const PlatformOptions& options);
  // Answers `callback` after `delay` unscaled seconds.
  void AnswerLater(float delay, Callback callback, bool success);
  // Answers false when a report cannot go through now (no activation, no network, nobody
  // signed in) and returns true; false when the report may go on.
  bool RefuseReport(const Callback& callback);
  void Debug(const std::string& line);

  PlatformOptions options_;
  ServiceSettings settings_;
  std::unique_ptr<Store> store_;
  PendingCallbacks pending_;
  bool initialized_ = false, active_ = false, signedIn_ = false, debugLog_ = false;
  SCREEN screen_ = SCREEN::none;
  std::vector<Request> requests_;
  std::string toast_;
  double toastUntil_ = 0;
  OverlayButton closeButton_;
  std::unique_ptr<GamesServicePainter> painter_;
};

}  // namespace velmora
