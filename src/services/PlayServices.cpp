/*
 * Passes achievements, scores and screen requests to the games service, looked up on each call,
 * and drops them when none is installed. Awake settles which copy survives, and Start on that copy
 * initialises the service, turns on its debug log, activates it and signs in. The sign-in answer
 * arrives through a callback that logs the result and, on success, activates the service again.
 */
#include "services/PlayServices.h"

#include "engine/core/SurvivingInstance.h"
#include "engine/platform/LocalGamesService.h"

namespace velmora {

PlayServices* PlayServices::instance = nullptr;

void PlayServices::Describe(TypeBuilder<PlayServices>& t) {
  t.Operation("UnlockAchievement", &PlayServices::UnlockAchievement);
  t.Operation("ShowAchievementsUI", &PlayServices::ShowAchievementsUI);
  t.Operation("ShowLeaderboardUI", &PlayServices::ShowLeaderboardUI);
}

LocalGamesService* PlayServices::service() const { return gameObject->engine().GetService<LocalGamesService>(); }

void PlayServices::Awake() { CheckDuplicates(); }

void PlayServices::CheckDuplicates() { SurvivingInstance::Claim(instance, this); }

void PlayServices::Start() {
  if (instance != this) return;  // a copy on its way out never configures the service
  LocalGamesService* games = service();
  if (!games) {
    gameObject->engine().log.Warning("PlayServices: no games service is installed; nothing will be reported");
    return;
  }
  GamesServiceConfig config;  // every setting at its default: the game asks for no options
  games->Initialize(config);
  games->SetDebugLogEnabled(true);
  games->Activate();
  SignIn();
}

void PlayServices::OnDestroy() { SurvivingInstance::Release(instance, this); }

void PlayServices::SignIn() {
  LocalGamesService* games = service();
  if (!games) return;
  // The answer comes in a later frame; the component may be gone by then.
  Ref<PlayServices> self(this);
  games->Authenticate([self](bool success) {
    PlayServices* me = self.get();
    // Null means the component was destroyed while the answer was pending. The answer is then
    // dropped, since even the log is reached through the component.
    if (!me) return;
    Log& log = me->gameObject->engine().log;
    if (success) {
      log.Info("Log In SUCCESSFULL!");
      if (LocalGamesService* games = me->service()) games->Activate();
    } else {
      log.Info("Log In FAILED!");
    }
  });
}

void PlayServices::UnlockAchievement(std::string id) {
  // The empty callback discards the outcome, so a failed report is neither logged nor retried
  // here.
  if (LocalGamesService* games = service()) games->ReportProgress(id, 100.0, [](bool) {});
}

void PlayServices::AddScoreToLeaderboard(std::string leaderboardId, int64_t score) {
  // The service takes the score first and the board second, the reverse of this method's
  // parameters.
  if (LocalGamesService* games = service()) games->ReportScore(score, leaderboardId, [](bool) {});
}

void PlayServices::ShowAchievementsUI() {
  if (LocalGamesService* games = service()) games->ShowAchievementsUI();
  // Logged even without a service, so the line shows a request, not an opened screen.
  gameObject->engine().log.Info("Showing achievements!");
}

void PlayServices::ShowLeaderboardUI() {
  if (LocalGamesService* games = service()) games->ShowLeaderboardUI();
  gameObject->engine().log.Info("Showing leaderboard!");
}

}  // namespace velmora
