// PlayServices: configured and signed in once per run; unlocks, scores and screen requests
// reach the service whether or not the player is signed in.
#include "engine/platform/ServiceSettings.h"
#include "ServicesFixture.h"
#include "services/ServiceIds.h"

using namespace velmora;
using namespace velmora::test;

namespace {
using KIND = LocalGamesService::Request::KIND;

// Runs the play services component against a local games service and checks what arrives there
// through the service's request list, its state and the engine log. The component signs in on its
// first frame and the answer comes only after some time, so the tests advance the clock before
// they look at results. Unlocks, scores and screen requests are passed on in either sign-in state,
// but offline an unlock is recorded as a request without taking effect. The last test leaves the
// component aside and checks how the shared static identifiers are filled from account settings.
class PlayServicesTest : public ServicesTest {
 protected:
  explicit PlayServicesTest(bool offline = false) : ServicesTest(offline) {}
  // Answered requests stay in the list, so this counts every request of the kind since the test
  // began.
  size_t Count(KIND kind) const {
    size_t n = 0;
    for (auto& r : games->requests()) n += r.kind == kind ? 1 : 0;
    return n;
  }
};
// Offline is fixed when the fixture is constructed, before a test body runs, so these tests need a
// fixture of their own.
class OfflinePlayServicesTest : public PlayServicesTest {
 protected:
  OfflinePlayServicesTest() : PlayServicesTest(true) {}
};
}  // namespace

TEST_F(PlayServicesTest, TheFirstFrameConfiguresActivatesAndSignsInOnce) {
  Managers();
  Frame();
  EXPECT_TRUE(games->active());
  EXPECT_FALSE(engine.log.Contains("Log In SUCCESSFULL!")) << "the answer takes a round trip";
  // The extra 0.1 s is three frames, which carries the run past the answer even after rounding to
  // whole frames.
  RunSeconds(LocalGamesService::SIGN_IN_SECONDS + 0.1f);
  EXPECT_TRUE(games->signedIn());
  EXPECT_EQ(engine.log.Count("Log In SUCCESSFULL!"), 1u);
  EXPECT_FALSE(engine.log.Contains("Log In FAILED!"));

  Ref<GameObject> copy = engine.CreateGameObject("Managers");  // the menu scene loaded again
  copy->AddComponent<PlayServices>();
  // Five seconds leave time for a second sign-in to be sent and answered, so one made by the copy
  // would show in the counts below.
  RunSeconds(5);
  EXPECT_FALSE(copy) << "the copy is gone";
  EXPECT_NE(PlayServices::instance, nullptr);
  EXPECT_EQ(Count(KIND::authenticate), 1u) << "a copy neither configures nor signs in";
  EXPECT_EQ(engine.log.Count("Log In SUCCESSFULL!"), 1u);
}

TEST_F(PlayServicesTest, UnlocksAndScoresReachTheServiceAndAreKept) {
  Managers();
  RunSeconds(1);
  PlayServices::instance->UnlockAchievement(ServiceIds::achievement_zombie_destroyer);
  // Repeats are not filtered on the way: two calls make two progress requests, and the achievement
  // simply stays unlocked.
  PlayServices::instance->UnlockAchievement(ServiceIds::achievement_zombie_destroyer);  // already unlocked
  // Near the top of the int32_t range (2,147,483,647), to show that a very large score arrives
  // unchanged.
  int32_t globalScore = 2'000'000'000;
  PlayServices::instance->AddScoreToLeaderboard(ServiceIds::leaderboard_velmora_leaderboard, globalScore);
  RunSeconds(1);
  ASSERT_EQ(Count(KIND::progress), 2u) << "the same 100.0 report goes again";
  for (auto& r : games->requests()) {
    if (r.kind == KIND::progress) {
      EXPECT_EQ(r.value, 100.0);
    }
  }
  EXPECT_TRUE(games->IsUnlocked(ServiceIds::achievement_zombie_destroyer));
  EXPECT_FALSE(games->IsUnlocked(ServiceIds::achievement_mutant_slayer));
  EXPECT_EQ(games->BestScore(ServiceIds::leaderboard_velmora_leaderboard), globalScore);
}

TEST_F(OfflinePlayServicesTest, ASignInThatFailsLeavesEveryRequestStillPassedOn) {
  Managers();
  // Offline, the failure is reported only when the timeout ends, so the run has to go past it.
  RunSeconds(LocalGamesService::OFFLINE_TIMEOUT_SECONDS + 0.1f);
  EXPECT_EQ(engine.log.Count("Log In FAILED!"), 1u);
  EXPECT_FALSE(engine.log.Contains("Log In SUCCESSFULL!"));
  PlayServices::instance->UnlockAchievement(ServiceIds::achievement_spike_mutant);
  PlayServices::instance->AddScoreToLeaderboard(ServiceIds::leaderboard_velmora_leaderboard, 120);
  // The screen changes within the call itself, since no frame runs before the check.
  PlayServices::instance->ShowAchievementsUI();
  EXPECT_EQ(games->screen(), LocalGamesService::SCREEN::achievements);
  PlayServices::instance->ShowLeaderboardUI();
  EXPECT_EQ(games->screen(), LocalGamesService::SCREEN::leaderboard);
  // A sign-in retried by one of these calls would have timed out by now and logged a second
  // failure.
  RunSeconds(LocalGamesService::OFFLINE_TIMEOUT_SECONDS + 0.1f);
  EXPECT_EQ(Count(KIND::progress), 1u);
  EXPECT_EQ(Count(KIND::score), 1u);
  EXPECT_EQ(engine.log.Count("Showing achievements!"), 1u);
  EXPECT_EQ(engine.log.Count("Showing leaderboard!"), 1u);
  EXPECT_FALSE(games->IsUnlocked(ServiceIds::achievement_spike_mutant)) << "nothing reached a server";
  EXPECT_EQ(engine.log.Count("Log In FAILED!"), 1u) << "no retry";
}

TEST_F(PlayServicesTest, TheScreenLineIsWrittenAfterTheScreenIsAskedFor) {
  Managers();
  RunSeconds(1);
  // Signing in has already put requests in the list, so the check compares with a count taken
  // here.
  size_t before = games->requests().size();
  // No frame runs between this call and the checks, so the last request and the last log line are
  // both its own.
  PlayServices::instance->ShowLeaderboardUI();
  ASSERT_EQ(games->requests().size(), before + 1);
  EXPECT_EQ(games->requests().back().kind, KIND::showLeaderboard);
  ASSERT_FALSE(engine.log.lines().empty());
  EXPECT_EQ(engine.log.lines().back().text, "Showing leaderboard!");
}

TEST(ServiceIds, TheEightIdentifiersComeFromTheAccountSettings) {
  const ServiceSettings builtIn = ServiceSettings::Defaults();
  // Pointers rather than copies, so each comparison reads the identifier's current value.
  const std::pair<const char*, const std::string*> ids[] = {
      {"achievement_robotic_monstrosity", &ServiceIds::achievement_robotic_monstrosity},
      {"achievement_mutant_slayer", &ServiceIds::achievement_mutant_slayer},
      {"achievement_ended_the_nightmare", &ServiceIds::achievement_ended_the_nightmare},
      {"achievement_laboratory_run", &ServiceIds::achievement_laboratory_run},
      {"achievement_zombie_destroyer", &ServiceIds::achievement_zombie_destroyer},
      {"achievement_robot_nightmare", &ServiceIds::achievement_robot_nightmare},
      {"leaderboard_velmora_leaderboard", &ServiceIds::leaderboard_velmora_leaderboard},
      {"achievement_spike_mutant", &ServiceIds::achievement_spike_mutant},
  };
  for (auto& [key, value] : ids) {  // before any settings are read: the built-in account
    ASSERT_NE(builtIn.IdOf(key), nullptr) << key;
    EXPECT_EQ(*value, *builtIn.IdOf(key)) << key;
  }

  ServiceSettings s = ServiceSettings::Defaults();
  // Changes the first 16 characters and keeps the tail. substr throws if an id is shorter than 16,
  // so the default ids must be at least that long.
  for (auto& a : s.achievements) a.id = "ZZZZZZZZZZZZZZZZ" + a.id.substr(16);
  s.leaderboards.clear();  // an account file that lost its leaderboard
  // A copy, because Apply writes to the static string itself and a reference would follow the
  // change.
  std::string leaderboardBefore = ServiceIds::leaderboard_velmora_leaderboard;
  Log log;
  ServiceIds::Apply(s, log);
  EXPECT_EQ(ServiceIds::achievement_zombie_destroyer, *s.IdOf("achievement_zombie_destroyer"));
  EXPECT_EQ(ServiceIds::achievement_spike_mutant.substr(0, 16), "ZZZZZZZZZZZZZZZZ");
  EXPECT_EQ(ServiceIds::leaderboard_velmora_leaderboard, leaderboardBefore) << "a missing one keeps its value";
  // A single line means that only the missing leaderboard is reported; the seven achievement ids
  // are replaced silently.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("leaderboard_velmora_leaderboard"), std::string::npos);
  ServiceIds::Apply(ServiceSettings::Defaults(), log);  // leave the built-in account for other tests
}
