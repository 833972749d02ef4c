#pragma once
#include <cstdint>
#include <string>

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

class LocalGamesService;

// The game's side of the online games service: configures and activates it once, signs the
// player in at start-up, and passes on achievement unlocks, leaderboard scores and requests
// for the service's own screens. Reports are not checked against the sign-in: the service
// handles a signed-out player itself. One instance survives every scene change; later
// copies destroy themselves before they touch the service.
class PlayServices : public Component {
 public:
  static constexpr const char* kTypeName = "PlayServices";
  static PlayServices* instance;  // the surviving component, null until one loads

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Reports 100 percent for the achievement; an achievement already unlocked is reported again.
  void UnlockAchievement(std::string id);
  void AddScoreToLeaderboard(std::string leaderboardId, int64_t score);
  void ShowAchievementsUI();
  void ShowLeaderboardUI();

  static void Describe(TypeBuilder<PlayServices>& t);

 private:
  void CheckDuplicates();
  void SignIn();
  LocalGamesService* service() const;
};

}  // namespace velmora
