/*
 * Forwards advert requests to the ad network and turns a finished advert into a revive. Awake
 * settles which copy survives; Start, on that copy alone, registers as a listener and initialises
 * the network, whose reports come back through the OnAd methods. The network is looked up again on
 * each call, and without one a request does nothing, except that the banner routine keeps waiting.
 */
#include "services/AdManager.h"

#include "engine/core/SurvivingInstance.h"
#include "engine/platform/LocalAdNetwork.h"
#include "level/GameController.h"

namespace velmora {

AdManager* AdManager::instance = nullptr;

void AdManager::Describe(TypeBuilder<AdManager>& t) {
  t.Field("testMode", &AdManager::testMode);
  t.Operation("ShowBanner", &AdManager::ShowBanner);
  t.Operation("HideBanner", &AdManager::HideBanner);
  t.Operation("ShowSimpleAd", &AdManager::ShowSimpleAd);
  t.Operation("ShowRewardedAd", &AdManager::ShowRewardedAd);
}

LocalAdNetwork* AdManager::network() const { return gameObject->engine().GetService<LocalAdNetwork>(); }

void AdManager::Awake() { CheckDuplicates(); }

void AdManager::CheckDuplicates() { SurvivingInstance::Claim(instance, this); }

void AdManager::Start() {
  if (instance != this) return;  // a copy on its way out never reaches the network
  LocalAdNetwork* ads = network();
  if (!ads) {
    gameObject->engine().log.Warning("AdManager: no ad network is installed; there will be no adverts");
    return;
  }
  // Registers before Initialize, so a report made during initialisation is not missed.
  ads->AddListener(this);
  listening_ = true;
  ads->Initialize(gameId, testMode);
}

void AdManager::OnDestroy() {
  // The flag is set only after AddListener, so a duplicate, or a manager that found no network at
  // Start, skips the removal.
  if (listening_)
    if (LocalAdNetwork* ads = network()) ads->RemoveListener(this);
  listening_ = false;
  SurvivingInstance::Release(instance, this);
}

void AdManager::ShowBanner() { StartRoutine(ShowBannerWhenReady()); }

// Tries at once and then every half second, with no limit on the number of tries; a missing
// network counts as not ready.
Routine AdManager::ShowBannerWhenReady() {
  for (;;) {
    LocalAdNetwork* ads = network();
    if (ads && ads->IsReady(bannerPlacementId)) {
      ads->ShowBanner(bannerPlacementId);
      co_return;
    }
    co_await WaitForSeconds{0.5f};
  }
}

void AdManager::HideBanner() {
  if (LocalAdNetwork* ads = network()) ads->HideBanner();
}

bool AdManager::IsBannerActive() {
  LocalAdNetwork* ads = network();
  return ads && ads->IsBannerLoaded();
}

bool AdManager::IsBannerShowing() {
  LocalAdNetwork* ads = network();
  return ads && ads->bannerVisible();
}

void AdManager::ShowSimpleAd() {
  if (LocalAdNetwork* ads = network()) ads->Show(simplePlacementId);
}

void AdManager::ShowRewardedAd() {
  if (LocalAdNetwork* ads = network()) ads->Show(rewardedPlacementId);
}

void AdManager::OnAdReady(const std::string&) {}
void AdManager::OnAdError(const std::string&) {}
void AdManager::OnAdStarted(const std::string&) {}

// Failed and Skipped are only logged. Revive is sent by name, so renaming the receiving method
// would break the link without a compile error.
void AdManager::OnAdFinished(const std::string&, ShowResult result) {
  Engine& e = gameObject->engine();
  switch (result) {
    case ShowResult::Failed:
      e.log.Warning("The ad did not finish due to an error.");
      break;
    case ShowResult::Skipped:
      e.log.Info("skipped!");
      break;
    case ShowResult::Finished:
      // Any advert watched to the end revives; without a level there is no one to revive.
      if (auto* controller = e.FindObjectOfType<GameController>()) controller->gameObject->SendMessage("Revive");
      break;
  }
}

}  // namespace velmora
