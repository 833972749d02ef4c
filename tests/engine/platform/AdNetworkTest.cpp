// The local ad network: loading, full-screen adverts and their buttons, the banner, offline.
#include <functional>

#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/PlatformOverlay.h"
#include "PlatformFixture.h"

using namespace velmora;

namespace {

// Seven digits, the form Initialize accepts in these tests; the same length with a letter in it,
// or one digit fewer, ends in an initialisation error.
constexpr const char* kGameId = "4173926";

// One engine with the network installed and a recorder listening.
struct AdRig {
  explicit AdRig(bool offline = false) : network(*LocalAdNetwork::Install(engine, {offline, "", true})) {
    network.AddListener(&recorder);
  }
  // Initialised and loaded, with the load's reports cleared away.
  AdRig& Loaded() {
    // Both lists are cleared together because they run in parallel: frames[i] is the frame in
    // which events[i] arrived. Clearing only one would pair later events with the wrong frames.
    network.Initialize(kGameId, true);
    Run(LocalAdNetwork::LOAD_SECONDS);
    recorder.events.clear();
    recorder.frames.clear();
    return *this;
  }
  void Frame() { engine.Tick(kDt); }
  void Run(double seconds) { RunFor(engine, seconds); }
  // The engine has to stay the first member. Members are built in declaration order, and both the
  // network's Install and the recorder take a reference to it.
  Engine engine;
  LocalAdNetwork& network;
  AdRecorder recorder{engine};
};

}  // namespace

TEST(AdNetwork, PlacementsBecomeReadyAfterTheLoadAndSayTheyAre) {
  AdRig rig;
  rig.network.Initialize(kGameId, true);
  // Stopping 0.1 s short, three frames of 1/30 s, pins the moment of readiness from both sides:
  // nothing is ready or reported here, and everything is after the next 0.1 s.
  rig.Run(LocalAdNetwork::LOAD_SECONDS - 0.1);
  EXPECT_FALSE(rig.network.IsReady("video"));
  EXPECT_TRUE(rig.recorder.events.empty());
  rig.Run(0.1);
  for (const char* id : {"MainScreenBanner", "video", "rewardedVideo"}) EXPECT_TRUE(rig.network.IsReady(id)) << id;
  EXPECT_EQ(rig.recorder.events,
            (std::vector<std::string>{"ready MainScreenBanner", "ready video", "ready rewardedVideo"}));
  EXPECT_FALSE(rig.network.IsReady("unknownPlacement"));
  rig.network.Initialize(kGameId, true);  // once per run: a second call changes nothing
  rig.Run(LocalAdNetwork::LOAD_SECONDS);
  // Still the three reports of the first load; a second load would have made it six.
  EXPECT_EQ(rig.recorder.events.size(), 3u);
}

TEST(AdNetwork, WithoutANetworkOrWithABadGameIdNothingEverLoads) {
  struct Case {
    const char* name;
    bool offline;
    const char* gameId;
    // Zero skips the wait check below, since a malformed id is refused within the first 0.2 s
    // instead of after the offline timeout.
    double errorAfter;  // seconds until initialisation reports its failure
  };
  for (const Case& c : {Case{"offline", true, kGameId, LocalAdNetwork::OFFLINE_TIMEOUT_SECONDS},
                        Case{"six digits", false, "417392", 0}, Case{"a letter", false, "41739a6", 0}}) {
    SCOPED_TRACE(c.name);
    AdRig rig(c.offline);
    rig.network.Initialize(c.gameId, false);
    if (c.errorAfter > 0) {
      rig.Run(c.errorAfter - 0.1);
      EXPECT_TRUE(rig.recorder.events.empty()) << "a plausible wait before giving up";
    }
    rig.Run(0.2);
    ASSERT_EQ(rig.recorder.events.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(rig.recorder.events[0].rfind("error Initialisation failed", 0), 0u) << rig.recorder.events[0];
    // Ten more seconds would show a late load or a repeated error; the count has to stay at one.
    rig.Run(10);
    EXPECT_FALSE(rig.network.IsReady("video"));
    EXPECT_FALSE(rig.network.IsReady("MainScreenBanner"));
    EXPECT_EQ(rig.recorder.events.size(), 1u);
  }
}

TEST(AdNetwork, AFullScreenAdvertEndsAsItsButtonsAllowAndReportsInALaterFrame) {
  enum class PRESS { skip, close };
  struct Step {
    // A lower bound: the press comes in the first frame whose elapsed time reaches it. Two steps
    // with the same value are pressed in the same frame, because the wait loop then has nothing
    // left to do.
    double at;  // seconds the advert has been on screen
    PRESS press;
    bool taken;
  };
  struct Case {
    const char* placement;
    std::vector<Step> steps;
    const char* result;
  };
  // A video refuses both buttons at 1.0 s and takes skip at 2.1 s, but by 5.1 s only close works.
  // The rewarded placement refuses skip even at 2.5 s, so its one way out is close once the advert
  // has played through.
  const Case cases[] = {
      {"video", {{1.0, PRESS::skip, false}, {1.0, PRESS::close, false}, {2.1, PRESS::skip, true}}, "skipped"},
      {"video", {{5.1, PRESS::skip, false}, {5.1, PRESS::close, true}}, "finished"},
      {"rewardedVideo", {{2.5, PRESS::skip, false}, {4.0, PRESS::close, false}, {5.1, PRESS::close, true}}, "finished"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.placement) + " -> " + c.result);
    AdRig rig;
    rig.Loaded();
    LocalAdNetwork& n = rig.network;
    n.Show(c.placement);
    EXPECT_TRUE(rig.recorder.events.empty()) << "nothing is reported inside Show";
    EXPECT_TRUE(n.ShowingFullScreen());
    EXPECT_TRUE(PlatformOverlay::CoversScreen(rig.engine));
    rig.Frame();
    EXPECT_EQ(rig.recorder.Starting("started"), std::vector<std::string>{std::string("started ") + c.placement});
    int64_t pressFrame = 0;
    for (const Step& s : c.steps) {
      while (n.advert() && n.advert()->elapsed < s.at) rig.Frame();
      // The wait above also stops when advert() turns null, so an advert that ended without a
      // press is caught here.
      ASSERT_TRUE(n.ShowingFullScreen()) << "ended early, before " << s.at;
      bool taken = s.press == PRESS::skip ? n.PressSkip() : n.PressClose();
      EXPECT_EQ(taken, s.taken) << "at " << s.at;
      // Overwritten at each step, so after the loop it holds the frame of the last press, the one
      // that ended the advert.
      pressFrame = rig.engine.time.frameCount;
    }
    EXPECT_FALSE(n.ShowingFullScreen());
    EXPECT_TRUE(rig.recorder.Starting("finished").empty()) << "the result waits for the network's next frame step";
    rig.Frame();
    ASSERT_EQ(rig.recorder.Starting("finished"),
              std::vector<std::string>{std::string("finished ") + c.placement + " " + c.result});
    // Strictly greater: a result delivered in the frame of the press would fail.
    EXPECT_GT(rig.recorder.frames.back(), pressFrame);
    EXPECT_FALSE(n.IsReady(c.placement)) << "the next advert of the placement loads first";
    rig.Run(LocalAdNetwork::LOAD_SECONDS);
    EXPECT_TRUE(n.IsReady(c.placement));
  }
}

TEST(AdNetwork, AShowThatCannotPlayFailsInTheNextFrameWithAnError) {
  struct Case {
    const char* name;
    bool offline;
    double loadFor;  // seconds after initialising; negative: never initialised
    const char* placement;
  };
  const Case cases[] = {
      {"not initialised", false, -1, "video"},
      {"still loading", false, 0.5, "rewardedVideo"},
      {"unknown placement", false, 2, "interstitial"},
      {"a banner placement", false, 2, "MainScreenBanner"},
      {"offline", true, 5, "rewardedVideo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdRig rig(c.offline);
    if (c.loadFor >= 0) {
      rig.network.Initialize(kGameId, true);
      rig.Run(c.loadFor);
    }
    // Whatever initialising has reported by now is dropped, so the count of two below belongs to
    // Show alone.
    rig.recorder.events.clear();
    rig.network.Show(c.placement);
    EXPECT_TRUE(rig.recorder.events.empty());
    EXPECT_FALSE(rig.network.ShowingFullScreen());
    rig.Frame();
    // A refused Show answers twice and in this order: the error with the reason, then a finish
    // marked failed. Code that waits only for the finish is therefore answered as well.
    ASSERT_EQ(rig.recorder.events.size(), 2u);
    EXPECT_EQ(rig.recorder.events[0].rfind("error Show failed", 0), 0u) << rig.recorder.events[0];
    EXPECT_EQ(rig.recorder.events[1], std::string("finished ") + c.placement + " failed");
  }
}

TEST(AdNetwork, AnAnswerNeverArrivesInTheFrameItWasAskedFor) {
  // A UI button clicked in the input step, before the network's own step of that frame.
  struct ClickingService : EngineService {
    using EngineService::EngineService;
    void PollInput() override {
      if (engine.time.frameCount == askIn) engine.GetService<LocalAdNetwork>()->Show("video");
    }
    // Matches no frame, so the service stays idle until the test picks one.
    int64_t askIn = -1;
  };
  Engine e;
  auto* clicker = e.AddService<ClickingService>();
  LocalAdNetwork& n = *LocalAdNetwork::Install(e, {false, "", true});
  AdRecorder r(e);
  n.AddListener(&r);
  n.Initialize(kGameId, true);
  RunFor(e, LocalAdNetwork::LOAD_SECONDS);
  r.events.clear();
  r.frames.clear();
  // Tick advances frameCount before input is polled, so the coming Tick runs as the current count
  // plus one. Asking for the current count would never match.
  clicker->askIn = e.time.frameCount + 1;
  e.Tick(kDt);
  EXPECT_TRUE(n.ShowingFullScreen());
  EXPECT_TRUE(r.events.empty()) << "not in the frame of the click";
  e.Tick(kDt);
  ASSERT_EQ(r.events, std::vector<std::string>{"started video"});
  // Exactly one frame after the click, neither the same one nor two later.
  EXPECT_EQ(r.frames[0], clicker->askIn + 1);
}

TEST(AdNetwork, ASecondAdvertWhileOneShowsFailsAndTheFirstGoesOn) {
  AdRig rig;
  LocalAdNetwork& n = rig.Loaded().network;
  n.Show("video");
  n.Show("rewardedVideo");
  rig.Frame();
  // One frame delivers all three reports in the order of the Show calls. The refused advert gets
  // its error and failed finish without disturbing the one on screen.
  EXPECT_EQ(rig.recorder.events, (std::vector<std::string>{"started video", "error Show failed: an advert is already showing",
                                                           "finished rewardedVideo failed"}));
  ASSERT_TRUE(n.ShowingFullScreen());
  EXPECT_EQ(n.advert()->placementId, "video");
}

TEST(AdNetwork, APausedGameStillGetsThroughAnAdvert) {
  AdRig rig;
  LocalAdNetwork& n = rig.Loaded().network;
  // This stops scaled time only. RunFor counts the unscaled clock and so still ends, and the
  // advert must count the same clock or its close button would never come.
  rig.engine.time.timeScale = 0;
  n.Show("rewardedVideo");
  rig.Run(LocalAdNetwork::ADVERT_SECONDS + 0.1);
  EXPECT_TRUE(n.PressClose());
  rig.Frame();
  EXPECT_EQ(rig.recorder.Starting("finished"), std::vector<std::string>{"finished rewardedVideo finished"});
}

TEST(AdNetwork, TheButtonsTakeATapOnlyWhereAndWhenTheyShow) {
  AdRig rig;
  LocalAdNetwork& n = rig.Loaded().network;
  n.Show("video");
  rig.Run(1.0);
  Tap(n.CurrentLayout().skip);  // not skippable yet
  // With the first second this puts the advert at about 2.2 s, past the point where a video can be
  // skipped. Had the early tap been remembered, the advert would be gone by now.
  rig.Run(1.2);
  ASSERT_TRUE(n.CanSkip());
  EXPECT_TRUE(n.ShowingFullScreen()) << "an early tap is not kept for later";
  // Input counts y from the bottom, so this is near the lower left corner.
  ScriptedInput::Tap(0, {10, 10});  // away from the button
  rig.Run(0.2);
  EXPECT_TRUE(n.ShowingFullScreen());
  Tap(n.CurrentLayout().skip);
  // Six frames, enough for the finger to go down and up and for the result, which comes a frame
  // after the press.
  rig.Run(0.2);
  EXPECT_FALSE(n.ShowingFullScreen());
  EXPECT_EQ(rig.recorder.Starting("finished"), std::vector<std::string>{"finished video skipped"});

  rig.Run(LocalAdNetwork::LOAD_SECONDS);
  n.Show("rewardedVideo");
  rig.Run(LocalAdNetwork::ADVERT_SECONDS + 0.1);
  ScriptedInput::Click(CentreOf(n.CurrentLayout().close));  // the mouse works as well as a finger
  rig.Run(0.2);
  EXPECT_EQ(rig.recorder.Starting("finished"),
            (std::vector<std::string>{"finished video skipped", "finished rewardedVideo finished"}));
}

TEST(AdNetwork, TheBannerShowsOnlyWhenReadyAndStaysLoadedWhenHidden) {
  AdRig rig;
  LocalAdNetwork& n = rig.network;
  n.Initialize(kGameId, true);
  // Asked for straight after Initialize, while the placement is still loading.
  n.ShowBanner("MainScreenBanner");
  rig.Frame();
  EXPECT_FALSE(n.IsBannerLoaded());
  EXPECT_EQ(rig.recorder.Starting("error"),
            std::vector<std::string>{"error Banner failed: placement \"MainScreenBanner\" is not ready"});
  rig.Run(LocalAdNetwork::LOAD_SECONDS);
  n.ShowBanner("video");
  // This also shows that the refused request from before the load was not kept: the placement is
  // ready by now, yet no banner has come up by itself.
  EXPECT_FALSE(n.IsBannerLoaded()) << "a video placement is no banner";
  n.ShowBanner("MainScreenBanner");
  EXPECT_TRUE(n.IsBannerLoaded());
  EXPECT_TRUE(n.bannerVisible());
  EXPECT_FALSE(PlatformOverlay::CoversScreen(rig.engine)) << "a banner leaves the game its input";
  // Visible and loaded are separate states; hiding ends only the first.
  n.HideBanner();
  EXPECT_FALSE(n.bannerVisible());
  EXPECT_TRUE(n.IsBannerLoaded());
  // No frame runs between hiding and showing, so the banner must come back at once without a new
  // load.
  n.ShowBanner("MainScreenBanner");
  EXPECT_TRUE(n.bannerVisible());
}

TEST(AdNetwork, ARemovedListenerHearsNothingMore) {
  AdRig rig;
  rig.network.Initialize(kGameId, true);
  // Removed after Initialize but before the load ends, so the ready reports still to come must not
  // reach it.
  rig.network.RemoveListener(&rig.recorder);
  rig.Run(LocalAdNetwork::LOAD_SECONDS + 0.5);
  EXPECT_TRUE(rig.recorder.events.empty());
}
