// Loops: entering once, circling, EndLoop with and without a fixed end, the timed stop.
#include "RideFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// W0 start, W1 plain, W2 the loop's activator, W3 and W4 its run, W5 after the run, W6 the
// final stop. Five waypoints count for the bar.
class LoopFixture : public RideFixture {
 protected:
  void BuildPath() {
    Waypoint({0, 0, 0});
    Waypoint({0, 0, 2});
    Waypoint({0, 0, 4})->LoopActivator = true;
    Waypoint({2, 0, 4})->isLoop = true;
    Waypoint({2, 0, 6})->isLoop = true;
    Waypoint({0, 0, 8});
    WaypointBehaviour* last = Waypoint({0, 0, 10});
    last->isLocked = true;
    last->finalWaypoint = true;
    Controller(6);
  }
  // Runs frames, writing down each new destination, until `until` holds.
  std::vector<int> Destinations(const std::function<bool()>& until, float maxSeconds = 30) {
    std::vector<int> seen;
    RunUntil([&] {
      if (seen.empty() || seen.back() != gc->destPoint) seen.push_back(gc->destPoint);
      return until();
    }, maxSeconds);
    return seen;
  }
};

TEST_F(LoopFixture, TheLoopCirclesItsRunAndIsEnteredOnceOnly) {
  BuildPath();
  Frame();
  ASSERT_TRUE(ArrivedAt(3));  // reached the activator
  EXPECT_EQ(gc->movementState, STATE::loop);
  EXPECT_EQ(gc->loopPointBegining, 2);
  EXPECT_FALSE(waypoints[2]->LoopActivator);
  EXPECT_EQ(LogCount(kLoopOrEndLine), 1u);
  EXPECT_EQ(gc->waypointsReached, 2);

  // Circling: activator, first loop waypoint, last one, activator...; no arrival counts.
  std::vector<int> circle = Destinations([&] { return gc->destPoint == 2; });
  EXPECT_EQ(circle, (std::vector<int>{3, 4, 2}));
  EXPECT_EQ(gc->waypointsReached, 2);
  EXPECT_EQ(gc->movementState, STATE::loop);

  // Ended while heading for the activator: the ride passes it in move and does not loop again.
  gc->EndLoop();
  EXPECT_EQ(gc->movementState, STATE::move);
  std::vector<int> after = Destinations([&] { return gc->movementState == STATE::ended; });
  EXPECT_EQ(after, (std::vector<int>{2, 3, 4, 5, 6, 0}));
  EXPECT_EQ(LogCount(kLoopOrEndLine), 2u);  // the second is the win
  // Arrivals: W1, W2 before the loop; W2, W3, W4, W5, W6 after it, over 5 - 1.
  EXPECT_EQ(gc->waypointsReached, 7);
  EXPECT_EQ(gc->totalWaypoints, 5);
}

struct EndLoopCase {
  const char* name;
  bool inLoop;    // ended while circling (heading for W3), or while riding to W1
  bool fixedEnd;  // loopEndFixedWaypoint toward W5
  int destAfter;
  size_t extraLogLines;
};
void PrintTo(const EndLoopCase& c, std::ostream* os) { *os << c.name; }

class EndLoopTest : public LoopFixture, public ::testing::WithParamInterface<EndLoopCase> {};

TEST_P(EndLoopTest, EndLoopSetsMoveAndJumpsToTheFixedEnd) {
  const EndLoopCase& c = GetParam();
  BuildPath();
  gc->loopEndFixedWaypoint = c.fixedEnd;
  gc->fixedEndWaypoint = waypoints[5]->gameObject;
  Frame();
  if (c.inLoop) {
    ASSERT_TRUE(ArrivedAt(3));
  }
  ASSERT_EQ(gc->movementState, c.inLoop ? STATE::loop : STATE::move);
  size_t lines = LogCount(kLoopOrEndLine);

  gc->EndLoop();
  EXPECT_EQ(gc->movementState, STATE::move);
  EXPECT_EQ(gc->destPoint, c.destAfter);
  EXPECT_EQ(LogCount(kLoopOrEndLine) - lines, c.extraLogLines);
  // The ride heads where it was told.
  Vector3 target = waypoints[static_cast<size_t>(c.destAfter)]->transform().position();
  float before = Vector3::Distance(PlayerPosition(), target);
  Frame();
  EXPECT_NEAR(before - Vector3::Distance(PlayerPosition(), target), 6 * kDt, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndLoopTest,
                         ::testing::Values(EndLoopCase{"inLoop", true, false, 3, 0},
                                           // W3's flags checked, index advanced with the log line, then W5.
                                           EndLoopCase{"inLoopFixedEnd", true, true, 5, 1},
                                           EndLoopCase{"notInLoop", false, false, 1, 0},
                                           EndLoopCase{"notInLoopFixedEnd", false, true, 5, 0}),
                         [](const ::testing::TestParamInfo<EndLoopCase>& i) { return std::string(i.param.name); });

struct TimedStopCase {
  const char* name;
  bool inLoop;
};
void PrintTo(const TimedStopCase& c, std::ostream* os) { *os << c.name; }

class TimedStopTest : public LoopFixture, public ::testing::WithParamInterface<TimedStopCase> {};

TEST_P(TimedStopTest, StopMovementForSecondsHaltsThenLeavesTheRideInLoop) {
  BuildPath();
  Frame();
  if (GetParam().inLoop) {
    ASSERT_TRUE(ArrivedAt(3));
  }
  gc->StopMovementForSeconds(0.5f);
  EXPECT_EQ(gc->movementState, STATE::shoot);
  Vector3 held = PlayerPosition();
  RunSeconds(0.4f);
  EXPECT_EQ(gc->movementState, STATE::shoot);
  EXPECT_EQ(PlayerPosition(), held);
  RunSeconds(0.2f);
  EXPECT_EQ(gc->movementState, STATE::loop);
  Frame();
  EXPECT_GT(Vector3::Distance(PlayerPosition(), held), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimedStopTest,
                         ::testing::Values(TimedStopCase{"outsideALoop", false}, TimedStopCase{"inALoop", true}),
                         [](const ::testing::TestParamInfo<TimedStopCase>& i) { return std::string(i.param.name); });

}  // namespace
