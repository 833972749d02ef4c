// AdManager: one manager for the run, the banner when it is ready, and adverts whose end
// revives the player only when watched to the end.
#include "ServicesFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {
class AdManagerTest : public ServicesTest {
 protected:
  AdManagerTest() {
    Managers();
    controller = LevelController(engine);
    RunSeconds(LocalAdNetwork::LOAD_SECONDS);  // the network loads its placements after the first frame
    Frame();
  }
  ReviveCounter* controller = nullptr;
};
}  // namespace

TEST_F(AdManagerTest, TheSurvivingManagerInitialisesTheNetworkOnItsFirstFrame) {
  EXPECT_NE(AdManager::instance, nullptr);
  EXPECT_TRUE(AdManager::instance->gameObject->persistent());
  EXPECT_TRUE(ads->initialized());
  EXPECT_TRUE(ads->testMode()) << "testMode is on by default";
  EXPECT_TRUE(ads->IsReady("rewardedVideo")) << "initialised with a game id the network accepts";
}

TEST_F(AdManagerTest, AnAdvertsEndIsTurnedIntoAReviveOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* name;
    std::function<void(AdManagerTest&)> play;
    int revives;
    const char* warning;  // the warning it must write once, or null for none
    const char* info;     // the info line it must write once, or null for none
  };
  const Case cases[] = {
      {"rewarded, watched", [](AdManagerTest& t) { t.WatchRewardedAdvert(); }, 1, nullptr, nullptr},
      {"plain video, watched",
       [](AdManagerTest& t) {
         AdManager::instance->ShowSimpleAd();
         t.RunSeconds(LocalAdNetwork::ADVERT_SECONDS + 0.1f);
         t.ads->PressClose();
         t.Frame();
       },
       1, nullptr, nullptr},
      {"plain video, skipped",
       [](AdManagerTest& t) {
         AdManager::instance->ShowSimpleAd();
         t.RunSeconds(LocalAdNetwork::SKIP_AFTER_SECONDS + 0.1f);
         t.ads->PressSkip();
         t.Frame();
       },
       0, nullptr, "skipped!"},
      {"rewarded, while one shows",
       [](AdManagerTest& t) {
         AdManager::instance->ShowSimpleAd();
         t.Frame();
         AdManager::instance->ShowRewardedAd();
         t.Frame();
       },
       0, "The ad did not finish due to an error.", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller->revives = 0;
    engine.log.Clear();
    c.play(*this);
    EXPECT_EQ(controller->revives, c.revives);
    EXPECT_EQ(engine.log.Count("The ad did not finish due to an error."), c.warning ? 1u : 0u);
    EXPECT_EQ(engine.log.Count("skipped!"), c.info ? 1u : 0u);
    // Let whatever still shows end and the placements load again.
    RunSeconds(LocalAdNetwork::ADVERT_SECONDS + 0.1f);
    ads->PressClose();
    RunSeconds(LocalAdNetwork::LOAD_SECONDS + 0.1f);
  }
}

TEST_F(AdManagerTest, ARevivingAdvertFinishesWhileTheGameIsPaused) {
  engine.time.timeScale = 0;  // the lose panel
  double gameTime = engine.time.time;
  WatchRewardedAdvert();
  EXPECT_EQ(controller->revives, 1);
  EXPECT_EQ(engine.time.time, gameTime) << "the advert ran on the unscaled clock";
}

TEST_F(AdManagerTest, AWatchedAdvertRevivesOnlyTheObjectOfTheLevelsController) {
  auto* bystander = engine.CreateGameObject("Bystander")->AddComponent<ReviveCounter>();
  WatchRewardedAdvert();
  EXPECT_EQ(controller->revives, 1);
  EXPECT_EQ(bystander->revives, 0);
}

TEST_F(AdManagerTest, ASecondManagerDestroysItselfAndEachAdvertIsHandledOnce) {
  AdManager* first = AdManager::instance;
  Ref<GameObject> copy = Managers();
  Frame();
  EXPECT_EQ(AdManager::instance, first);
  EXPECT_FALSE(copy) << "the copy is gone";
  WatchRewardedAdvert();
  EXPECT_EQ(controller->revives, 1);
}

TEST(AdManagerRun, TheBannerShowsAtTheFirstHalfSecondCheckAfterItIsReady) {
  // A fresh run: the menu asks for the banner before the network has loaded.
  Engine e;
  auto* network = LocalAdNetwork::Install(e, {false, "", true});
  AdManager* manager = e.CreateGameObject("Managers")->AddComponent<AdManager>();
  ASSERT_EQ(AdManager::instance, manager) << "a new game starts without the last one's manager";
  e.Tick(ServicesTest::kDt);  // first frame: the network is initialised and starts loading
  const double readyAt = e.time.unscaledTime + LocalAdNetwork::LOAD_SECONDS;
  while (e.time.unscaledTime < 0.2) e.Tick(ServicesTest::kDt);
  const double askedAt = e.time.unscaledTime;
  AdManager::instance->ShowBanner();
  double shownAt = -1;
  while (e.time.unscaledTime < 5) {
    e.Tick(ServicesTest::kDt);
    if (shownAt < 0 && network->bannerVisible()) shownAt = e.time.unscaledTime;
  }
  // Ready 1.3 s after the request; the checks come at 0.5, 1.0 and 1.5 s.
  ASSERT_GT(shownAt, 0);
  EXPECT_GE(shownAt, readyAt);
  EXPECT_NEAR(shownAt, askedAt + 1.5, 2 * ServicesTest::kDt);
  EXPECT_TRUE(AdManager::instance->IsBannerActive());
  AdManager::instance->HideBanner();  // a level's first frame
  EXPECT_FALSE(network->bannerVisible());
  EXPECT_TRUE(AdManager::instance->IsBannerActive()) << "hidden, not destroyed";
  AdManager::instance->ShowBanner();  // back in the menu
  e.Tick(ServicesTest::kDt);
  EXPECT_TRUE(network->bannerVisible());
}

TEST(AdManagerRun, OfflineEveryAdvertFailsWithTheWarning) {
  Engine e;
  LocalAdNetwork::Install(e, {true, "", true});
  e.CreateGameObject("Managers")->AddComponent<AdManager>();
  auto* controller = LevelController(e);
  for (int i = 0; i < 150; ++i) e.Tick(ServicesTest::kDt);
  AdManager::instance->ShowRewardedAd();
  e.Tick(ServicesTest::kDt);
  EXPECT_EQ(e.log.Count("The ad did not finish due to an error."), 1u);
  EXPECT_EQ(controller->revives, 0);
}
