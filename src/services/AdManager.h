#pragma once
#include <string>

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"
#include "engine/platform/AdListener.h"
#include "engine/platform/ServiceSettings.h"

namespace velmora {

class LocalAdNetwork;

// The game's side of the ad network: initialises it once, shows and hides the menu banner,
// shows the two full-screen videos, and turns a rewarded video watched to the end into a
// revive of the player. One instance survives every scene change; later copies destroy
// themselves before they touch the network.
class AdManager : public Component, public AdListener {
 public:
  static constexpr const char* kTypeName = "AdManager";

 private:
  std::string gameId = ServiceSettings::App().adGameId;  // the app's id at the ad network (a setting)

 public:
  static AdManager* instance;  // the surviving manager, null until one loads

 private:
  std::string bannerPlacementId = "MainScreenBanner";
  std::string simplePlacementId = "video";
  std::string rewardedPlacementId = "rewardedVideo";

 public:
  bool testMode = true;  // the network serves test adverts; designer-set on the manager's object

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Shows the banner as soon as the network has one ready (checked every 0.5 s of game time).
  void ShowBanner();
  // Hides the banner and keeps it loaded.
  void HideBanner();
  // Whether the network has a banner loaded (shown or hidden).
  bool IsBannerActive();
  // Whether the banner is on screen now.
  bool IsBannerShowing();
  void ShowSimpleAd();
  void ShowRewardedAd();

  // What the network reports; only the end of an advert matters to the game.
  void OnAdReady(const std::string& placementId) override;
  void OnAdError(const std::string& message) override;
  void OnAdStarted(const std::string& placementId) override;
  void OnAdFinished(const std::string& placementId, ShowResult result) override;

  static void Describe(TypeBuilder<AdManager>& t);

 private:
  void CheckDuplicates();
  Routine ShowBannerWhenReady();
  LocalAdNetwork* network() const;
  bool listening_ = false;  // registered with the network, so it must unregister on destroy
};

}  // namespace velmora
