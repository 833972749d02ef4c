#pragma once
#include <string>

namespace velmora {

// How a full-screen advert ended.
enum class ShowResult { Failed, Skipped, Finished };

// Where the banner strip sits.
enum class BannerPosition { BottomCenter, TopCenter };

// What the ad network tells the game. Every call arrives on the game thread from the
// network's frame step, never inside the call that caused it.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnAdReady(const std::string& placementId) = 0;
  virtual void OnAdError(const std::string& message) = 0;
  virtual void OnAdStarted(const std::string& placementId) = 0;
  virtual void OnAdFinished(const std::string& placementId, ShowResult result) = 0;
};

}  // namespace velmora
