// The local games service: sign-in, reports and what they keep, offline, its screens.
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "engine/platform/LocalGamesService.h"
#include "engine/platform/PlatformOverlay.h"
#include "PlatformFixture.h"

using namespace velmora;

namespace {

const std::string kZombie = "CgkIu7qW5ZQdEAIQBQ";  // achievement_zombie_destroyer of the built-in account
const std::string kBoard = "CgkIu7qW5ZQdEAIQBw";   // leaderboard_velmora_leaderboard

// One engine with the service installed, configured and activated as the game does it.
struct GamesRig {
  explicit GamesRig(bool offline = false, std::string saveDir = "")
      : service(*LocalGamesService::Install(engine, {offline, std::move(saveDir), true})) {
    // Activate is needed before signing in: without it Authenticate answers false.
    service.Initialize(GamesServiceConfig{});
    service.Activate();
  }
  GamesRig& SignedIn() {
    service.Authenticate([](bool) {});
    RunFor(engine, LocalGamesService::SIGN_IN_SECONDS);
    EXPECT_TRUE(service.signedIn());
    return *this;
  }
  // Sends one request and runs until its answer, returning it and the seconds it took.
  template <class Send>
  std::pair<std::optional<bool>, double> Ask(Send send) {
    // Empty means no answer yet, which keeps a missing answer apart from a refusal.
    std::optional<bool> answer;
    double start = engine.time.unscaledTime;
    send([&answer](bool ok) { answer = ok; });
    EXPECT_FALSE(answer) << "never answered inside the call";
    while (!answer && engine.time.unscaledTime - start < 10) engine.Tick(kDt);
    // If ten seconds pass without an answer the optional is returned empty, and the callers'
    // checks fail instead of the test hanging. The time is counted in whole frames, so it can run
    // slightly over the service's own delay.
    return {answer, engine.time.unscaledTime - start};
  }
  // Declared before the service because Install needs a finished engine when the reference is
  // bound.
  Engine engine;
  LocalGamesService& service;
};

}  // namespace

TEST(GamesService, SignInAnswersAfterARoundTripOrFailsAfterATimeoutOffline) {
  struct Case {
    const char* name;
    bool offline;
    bool activate;
    bool success;
    double after;
  };
  for (const Case& c : {Case{"online", false, true, true, LocalGamesService::SIGN_IN_SECONDS},
                        Case{"offline", true, true, false, LocalGamesService::OFFLINE_TIMEOUT_SECONDS},
                        Case{"never activated", false, false, false, kDt}}) {
    SCOPED_TRACE(c.name);
    Engine e;
    LocalGamesService& s = *LocalGamesService::Install(e, {c.offline, "", true});
    s.Initialize(GamesServiceConfig{});
    if (c.activate) s.Activate();
    std::optional<bool> answer;
    s.Authenticate([&](bool ok) { answer = ok; });
    // The answer must fall within 0.05 s either side of the expected time. For the case never
    // activated this is 1/30 - 0.05, below zero, so no frame runs and the check only shows that
    // Authenticate did not answer inside the call.
    RunFor(e, c.after - 0.05);
    EXPECT_FALSE(answer);
    RunFor(e, 0.1);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, c.success);
    EXPECT_EQ(s.signedIn(), c.success);
  }
}

TEST(GamesService, ReportsNeedANetworkASignedInPlayerAndAKnownIdentifier) {
  struct Case {
    const char* name;
    bool offline;
    bool signIn;
    const char* id;
    bool success;
    double after;
  };
  const double trip = LocalGamesService::REPORT_SECONDS, timeout = LocalGamesService::OFFLINE_TIMEOUT_SECONDS;
  // A refusal by the service takes as long as a success, one round trip; only a missing network
  // costs the longer wait for the timeout.
  const Case cases[] = {
      {"signed in", false, true, kZombie.c_str(), true, trip},
      {"signed out", false, false, kZombie.c_str(), false, trip},
      {"offline", true, false, kZombie.c_str(), false, timeout},
      {"unknown achievement", false, true, "CgkIu7qW5ZQdEAIQZZ", false, trip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GamesRig rig(c.offline);
    if (c.signIn) rig.SignedIn();
    auto [answer, took] = rig.Ask([&](auto cb) { rig.service.ReportProgress(c.id, 100.0, cb); });
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, c.success);
    // Two frames, about 0.067 s, allow for the steps in which time is counted.
    EXPECT_NEAR(took, c.after, 2 * kDt);
    // 100 percent unlocks when accepted, so a refused report must leave the achievement locked.
    EXPECT_EQ(rig.service.IsUnlocked(c.id), c.success);
    ASSERT_FALSE(rig.service.requests().empty());
    EXPECT_EQ(rig.service.requests().back().kind, LocalGamesService::Request::KIND::progress)
        << "a refused report still reached the service";
  }
}

TEST(GamesService, ProgressNeverGoesBackAndTheBestScoreStays) {
  GamesRig rig;
  LocalGamesService& s = rig.SignedIn().service;
  // The lower second report is answered with success too, but it is ignored: 50 stays.
  for (double p : {50.0, 30.0}) EXPECT_EQ(rig.Ask([&](auto cb) { s.ReportProgress(kZombie, p, cb); }).first, true);
  EXPECT_DOUBLE_EQ(s.AchievementPercent(kZombie), 50.0);
  EXPECT_TRUE(s.toast().empty());
  rig.Ask([&](auto cb) { s.ReportProgress(kZombie, 100.0, cb); });
  EXPECT_TRUE(s.IsUnlocked(kZombie));
  EXPECT_EQ(s.toast(), "Zombie Destroyer") << "a new unlock is announced";
  RunFor(rig.engine, LocalGamesService::TOAST_SECONDS);
  EXPECT_TRUE(s.toast().empty());
  EXPECT_EQ(rig.Ask([&](auto cb) { s.ReportProgress(kZombie, 100.0, cb); }).first, true) << "reporting again is fine";
  EXPECT_TRUE(s.toast().empty()) << "and announces nothing";

  EXPECT_FALSE(s.BestScore(kBoard));
  // The best goes 300, 300, 5,000,000,000 and stays there after 400. The large score does not fit
  // in 32 bits, where it would be cut to 705,032,704, so it also checks that scores stay 64 bits
  // wide all the way.
  for (int64_t score : {int64_t{300}, int64_t{200}, int64_t{5'000'000'000}, int64_t{400}})
    EXPECT_EQ(rig.Ask([&](auto cb) { s.ReportScore(score, kBoard, cb); }).first, true);
  EXPECT_EQ(s.BestScore(kBoard), 5'000'000'000);
  EXPECT_EQ(rig.Ask([&](auto cb) { s.ReportScore(1, "CgkIu7qW5ZQdEAIQZZ", cb); }).first, false);
}

TEST(GamesService, ProgressIsKeptInItsOwnStoreBesideTheSave) {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and is
  // read only after the call.
  char pattern[] = "/tmp/velmora-games-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  {
    // The block destroys this rig before the next one is built, so what the second finds can only
    // have come from the store on disk.
    GamesRig rig(false, dir);
    rig.SignedIn();
    rig.Ask([&](auto cb) { rig.service.ReportProgress(kZombie, 100.0, cb); });
    rig.Ask([&](auto cb) { rig.service.ReportScore(1200, kBoard, cb); });
  }
  EXPECT_TRUE(std::filesystem::exists(dir + "/games-service/velmora.db"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/velmora.db")) << "the game's own save is not touched";
  {
    // Nobody signs in here: kept progress can be read as soon as the service is set up.
    GamesRig rig(false, dir);
    EXPECT_TRUE(rig.service.IsUnlocked(kZombie));
    EXPECT_EQ(rig.service.BestScore(kBoard), 1200);
  }
  std::filesystem::remove_all(dir);
}

TEST(GamesService, ScreensOpenSignedInOrNotAndCloseWithTheirButton) {
  GamesRig rig(true);  // offline and signed out: the screens open all the same
  LocalGamesService& s = rig.service;
  s.ShowAchievementsUI();
  EXPECT_EQ(s.screen(), LocalGamesService::SCREEN::achievements);
  EXPECT_TRUE(PlatformOverlay::CoversScreen(rig.engine));
  // Opened over the first screen without closing it. The new one replaces it, so a single tap on
  // close below leads to none and not back to the achievements.
  s.ShowLeaderboardUI();
  EXPECT_EQ(s.screen(), LocalGamesService::SCREEN::leaderboard);
  Tap(s.CloseButtonRect());
  // The tap needs frames to be played out before the screen can react.
  RunFor(rig.engine, 0.2);
  EXPECT_EQ(s.screen(), LocalGamesService::SCREEN::none);
  EXPECT_FALSE(PlatformOverlay::CoversScreen(rig.engine));
}
