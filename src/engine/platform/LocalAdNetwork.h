#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/platform/AdListener.h"
#include "engine/platform/OverlayButton.h"
#include "engine/platform/PendingCallbacks.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/platform/ServiceSettings.h"

namespace velmora {

class AdNetworkPainter;

// The ad network the game talks to, run on the device itself. It offers what a network's SDK
// offers: initialise with the game id and a test-mode flag, ask whether a placement is ready,
// show a full-screen advert, show and hide a banner. Placements load for LOAD_SECONDS after
// initialise (and again after each showing). A full-screen advert counts down ADVERT_SECONDS;
// a "video" placement can be skipped after SKIP_AFTER_SECONDS, and every advert shows a close
// button once it has run to the end. Windowed, the advert and the banner are drawn over the
// game; headless nothing is drawn and timing and results are the same.
//
// Time is the unscaled clock, so a paused game (time scale 0) still gets through an advert.
// Listener calls are made from PollInput, the first step of a frame, never inside the call
// that caused them; an answer always waits at least for the next frame.
//
// Offline (PlatformOptions::offline) no placement ever becomes ready, initialise reports an
// error after OFFLINE_TIMEOUT_SECONDS, and every Show ends Failed.
class LocalAdNetwork : public EngineService {
 public:
  static constexpr float LOAD_SECONDS = 1.5f;             // until a placement is ready
  static constexpr float ADVERT_SECONDS = 5.0f;           // the full-screen countdown
  static constexpr float SKIP_AFTER_SECONDS = 2.0f;       // the plain video's skip button appears
  static constexpr float OFFLINE_TIMEOUT_SECONDS = 3.0f;  // initialise gives up without a network

  struct Advert {
    std::string placementId;
    ServiceSettings::PlacementKind kind;
    double elapsed = 0;  // unscaled seconds on screen
  };

  // Installs the network (and Input, which its buttons read), with the placements of
  // ServiceSettings::App(). Windowed, it draws through the render service when there is one.
  static LocalAdNetwork* Install(Engine& e, const PlatformOptions& options);

  LocalAdNetwork(Engine& e, PlatformOptions options, ServiceSettings settings);
  ~LocalAdNetwork() override;

  // --- the SDK ---
  // A listener must be removed before it goes away.
  void AddListener(AdListener* listener);
  void RemoveListener(AdListener* listener);
  // Once per run; later calls are ignored. A game id that is not seven digits fails
  // initialisation with an error, and nothing becomes ready.
  void Initialize(const std::string& gameId, bool testMode);
  bool IsReady(const std::string& placementId) const;
  // Shows a full-screen advert of a video or rewarded placement. A placement that is unknown,
  // not ready, or a banner, or a second advert while one shows, ends Failed (next frame).
  void Show(const std::string& placementId);
  // Shows the banner of a ready banner placement; otherwise reports an error and shows nothing.
  void ShowBanner(const std::string& placementId);
  // Hides the banner and keeps it loaded.
  void HideBanner();
  // True once a banner has been shown; it stays loaded while hidden.
  bool IsBannerLoaded() const { return bannerLoaded_; }
  void SetBannerPosition(BannerPosition position) { bannerPosition_ = position; }

  // --- the advert on screen (the pointer, tests and the autoplay bot) ---
  // True while a full-screen advert covers the game; the game's UI should then ignore pointers.
  bool ShowingFullScreen() const { return advert_.has_value(); }
  const Advert* advert() const { return advert_ ? &*advert_ : nullptr; }
  bool CanSkip() const;   // the skip button shows
  bool CanClose() const;  // the close button shows
  // Press the buttons as a player would; false (and nothing happens) when the button is not there.
  bool PressSkip();
  bool PressClose();

  // --- state, for the painter and tests ---
  bool initialized() const { return initialized_; }
  bool testMode() const { return testMode_; }
  bool bannerVisible() const { return bannerVisible_; }
  BannerPosition bannerPosition() const { return bannerPosition_; }
  const PlatformOptions& options() const { return options_; }

  // Where the advert's buttons and the banner sit on the current screen (top-left origin).
  struct Layout {
    OverlayRect skip, close, banner;
  };
  Layout CurrentLayout() const;

  void PollInput() override;

 private:
  void Deliver(std::function<void(AdListener&)> call, float delay = 0);
  void Fail(const std::string& placementId, const std::string& error);
  void End(ShowResult result);

  PlatformOptions options_;
  ServiceSettings settings_;
  std::vector<AdListener*> listeners_;
  PendingCallbacks pending_;
  bool initialized_ = false;
  bool testMode_ = false;
  std::map<std::string, double> readyAt_;  // unscaled time a placement is ready; missing: never
  std::optional<Advert> advert_;
  bool bannerLoaded_ = false, bannerVisible_ = false;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
  OverlayButton skipButton_, closeButton_;
  std::unique_ptr<AdNetworkPainter> painter_;
};

}  // namespace velmora
