/*
 * Runs a simulated ad network from the frame loop. Calls such as Show and ShowBanner change the
 * state at once, while listeners hear of it later through Deliver, whose queue PollInput empties
 * as calls fall due. readyAt_ decides what can be shown: Initialize fills it, Show takes an entry
 * out and End puts it back with a new loading time. Initialize therefore has to come first, and a
 * placement is usable only once its loading time has passed.
 */
#include "engine/platform/LocalAdNetwork.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/platform/AdNetworkPainter.h"
#include "engine/platform/PlatformOverlay.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"

namespace velmora {

LocalAdNetwork* LocalAdNetwork::Install(Engine& e, const PlatformOptions& options) {
  // A repeated install returns the first network, and the options passed the second time have no
  // effect.
  if (auto* existing = e.GetService<LocalAdNetwork>()) return existing;
  InputService::Install(e);  // the buttons read this frame's input, so input must run first
  auto* network = e.AddService<LocalAdNetwork>(options, ServiceSettings::App());
  if (!options.headless && !e.options.headless) {
    if (auto* render = e.GetService<RenderService>()) {
      network->painter_ = std::make_unique<AdNetworkPainter>(*network);
      AdNetworkPainter* painter = network->painter_.get();
      // The callback holds a bare pointer to a painter the network owns, so the network must live
      // for as long as the render service may call it.
      render->AddOverlayPainter(PlatformOverlay::PAINTER_ORDER, [painter] { painter->Paint(); });
    } else {
      e.log.Warning("LocalAdNetwork: no render service, so adverts are not drawn");
    }
  }
  return network;
}

LocalAdNetwork::LocalAdNetwork(Engine& e, PlatformOptions options, ServiceSettings settings)
    : EngineService(e), options_(std::move(options)), settings_(std::move(settings)) {}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::AddListener(AdListener* listener) {
  // Null and repeated listeners are dropped, so one object hears each event once.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void LocalAdNetwork::RemoveListener(AdListener* listener) { std::erase(listeners_, listener); }

void LocalAdNetwork::Deliver(std::function<void(AdListener&)> call, float delay) {
  // The frame number goes along with the due time so that a call with no delay still waits for a
  // later frame.
  pending_.At(engine.time.unscaledTime + delay, engine.time.frameCount, [this, call = std::move(call)] {
    // A listener removed by an earlier call of this batch is not called any more.
    std::vector<AdListener*> now = listeners_;
    // Looping over the copy keeps the iteration valid when a callback adds or removes listeners.
    // One added meanwhile first hears the next event.
    for (AdListener* l : now)
      if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) call(*l);
  });
}

void LocalAdNetwork::Initialize(const std::string& gameId, bool testMode) {
  if (initialized_) return;
  // Set before the checks below, so a failed attempt also uses up the single initialisation.
  initialized_ = true;
  testMode_ = testMode;
  if (options_.offline) {
    Deliver([](AdListener& l) { l.OnAdError("Initialisation failed: the ad network cannot be reached"); },
            OFFLINE_TIMEOUT_SECONDS);
    return;
  }
  if (!ServiceSettings::IsGameId(gameId)) {
    std::string message = fmt::format("Initialisation failed: \"{}\" is not a game id of seven digits", gameId);
    Deliver([message](AdListener& l) { l.OnAdError(message); });
    return;
  }
  // The same delay serves the ready time and the OnAdReady call, so IsReady already answers true
  // when a listener is told: started at 10.0, both fall at 11.5.
  double ready = engine.time.unscaledTime + LOAD_SECONDS;
  for (const auto& p : settings_.placements) {
    readyAt_[p.id] = ready;
    std::string id = p.id;
    Deliver([id](AdListener& l) { l.OnAdReady(id); }, LOAD_SECONDS);
  }
}

bool LocalAdNetwork::IsReady(const std::string& placementId) const {
  // A missing entry covers several cases: not initialised, offline, unknown, or on screen right
  // now.
  auto it = readyAt_.find(placementId);
  return it != readyAt_.end() && engine.time.unscaledTime >= it->second;
}

// Queues two calls, the error first and then the Failed result, so a game waiting for OnAdFinished
// gets its answer on failure too.
void LocalAdNetwork::Fail(const std::string& placementId, const std::string& error) {
  Deliver([error](AdListener& l) { l.OnAdError(error); });
  Deliver([placementId](AdListener& l) { l.OnAdFinished(placementId, ShowResult::Failed); });
}

void LocalAdNetwork::Show(const std::string& placementId) {
  const ServiceSettings::Placement* p = settings_.FindPlacement(placementId);
  if (!initialized_) return Fail(placementId, "Show failed: the ad network is not initialised");
  if (!p) return Fail(placementId, fmt::format("Show failed: there is no placement \"{}\"", placementId));
  if (p->kind == ServiceSettings::PlacementKind::Banner)
    return Fail(placementId, fmt::format("Show failed: \"{}\" is a banner placement", placementId));
  if (advert_) return Fail(placementId, "Show failed: an advert is already showing");
  if (!IsReady(placementId))
    return Fail(placementId, fmt::format("Show failed: placement \"{}\" is not ready", placementId));
  // The advert covers the game from here on, although OnAdStarted reaches the listeners only in a
  // later frame.
  advert_ = Advert{placementId, p->kind, 0};
  readyAt_.erase(placementId);  // the next advert of this placement loads after this one
  Deliver([placementId](AdListener& l) { l.OnAdStarted(placementId); });
}

void LocalAdNetwork::ShowBanner(const std::string& placementId) {
  const ServiceSettings::Placement* p = settings_.FindPlacement(placementId);
  std::string error;
  if (!p || p->kind != ServiceSettings::PlacementKind::Banner)
    error = fmt::format("Banner failed: there is no banner placement \"{}\"", placementId);
  else if (!IsReady(placementId))
    error = fmt::format("Banner failed: placement \"{}\" is not ready", placementId);
  if (!error.empty()) {
    Deliver([error](AdListener& l) { l.OnAdError(error); });
    return;
  }
  // The readyAt_ entry stays, unlike in Show, so a hidden banner can be shown again without
  // loading.
  bannerLoaded_ = true;
  bannerVisible_ = true;
}

void LocalAdNetwork::HideBanner() { bannerVisible_ = false; }

bool LocalAdNetwork::CanSkip() const {
  // Skipping is possible from 2 seconds up to, but not including, 5; at exactly 5 CanClose takes
  // over, so the two are never true together.
  return advert_ && advert_->kind == ServiceSettings::PlacementKind::Video && advert_->elapsed >= SKIP_AFTER_SECONDS &&
         advert_->elapsed < ADVERT_SECONDS;
}

bool LocalAdNetwork::CanClose() const { return advert_ && advert_->elapsed >= ADVERT_SECONDS; }

bool LocalAdNetwork::PressSkip() {
  if (!CanSkip()) return false;
  End(ShowResult::Skipped);
  return true;
}

bool LocalAdNetwork::PressClose() {
  if (!CanClose()) return false;
  End(ShowResult::Finished);
  return true;
}

void LocalAdNetwork::End(ShowResult result) {
  // Copied first, because the reset destroys the string inside advert_ and the calls queued below
  // need the id.
  std::string id = advert_->placementId;
  advert_.reset();
  readyAt_[id] = engine.time.unscaledTime + LOAD_SECONDS;
  Deliver([id, result](AdListener& l) { l.OnAdFinished(id, result); });
  Deliver([id](AdListener& l) { l.OnAdReady(id); }, LOAD_SECONDS);
}

LocalAdNetwork::Layout LocalAdNetwork::CurrentLayout() const {
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  Layout l;
  l.skip = OverlayButton::TopRight(3);
  l.close = OverlayButton::TopRight(1);
  // At least 50 pixels times the screen scale, otherwise 9% of the height: at scale 1 a 1080 pixel
  // screen gets 97.2, a 400 pixel one gets 50 rather than 36.
  const float strip = std::max(50.0f * Screen::scale, 0.09f * h);
  l.banner = {0, bannerPosition_ == BannerPosition::TopCenter ? 0 : h - strip, w, strip};
  return l;
}

void LocalAdNetwork::PollInput() {
  // Time advances before the buttons are tested, so a button can be pressed in the very frame it
  // becomes available.
  if (advert_) advert_->elapsed += engine.time.unscaledDeltaTime;
  Layout layout = CurrentLayout();
  skipButton_.rect = layout.skip;
  closeButton_.rect = layout.close;
  if (skipButton_.Update(CanSkip())) PressSkip();
  if (closeButton_.Update(CanClose())) PressClose();
  // Last, so listeners see the state after this frame's presses.
  pending_.RunDue(engine.time.unscaledTime, engine.time.frameCount);
}

}  // namespace velmora
