/*
 * Steps an engine in fixed ticks and checks how an Animator runs a controller parsed from JSON.
 * The fixture builds a model with two animated children and an event probe; its tests set
 * parameters, tick, and read back the current state, the normalised time, the children's poses,
 * the probe's counts or the log. Parameters take effect on a tick, so a test sets them first,
 * ticks once to enter the new state at time 0, and counts time from there. The tests without the
 * fixture compare track sampling and loop wrapping bit for bit with plain formulas, or build a
 * tiny controller for each case to check transition rules.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/math/SameBits.h"

using namespace velmora;

namespace {

// At speed 1 one tick moves a clip of one second on by 1/30 of its normalised time, so the numbers
// in the tests can be read as seconds or as loops.
constexpr float kDt = 1 / 30.f;

// Records the animation events that reach it.
struct EventProbe : Component {
  static constexpr const char* kTypeName = "EventProbe";
  // Ties the operation names used by the walk clip's events to these methods. Hit takes an int, so
  // the event's "arg" of 7 arrives as its amount; Step has no argument, and its event gives none.
  static void Describe(TypeBuilder<EventProbe>& t) {
    t.Operation("Hit", &EventProbe::Hit);
    t.Operation("Step", &EventProbe::Step);
  }
  std::vector<int> hits;
  int steps = 0;
  void Hit(int amount) { hits.push_back(amount); }
  void Step() { ++steps; }
};

// idle (loop) <-> walk (loop, events) on "walk"; idle -> attack (1 s, moves Arm, shows Flash)
// on the trigger "attack", back to idle at its end.
const char* kController = R"({
  "parameters": [
    {"name": "attack", "type": "trigger"},
    {"name": "walk", "type": "float"},
    {"name": "open", "type": "bool"}
  ],
  "defaultState": "idle",
  "states": [
    {"name": "idle", "clip": {"length": 1, "loop": true}},
    {"name": "walk", "clip": {"length": 1, "loop": true,
      "events": [{"time": 0.5, "operation": "Hit", "arg": 7}, {"time": 0, "operation": "Step"}]}},
    {"name": "attack", "clip": {"length": 1, "tracks": [
      {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]},
      {"path": "Flash", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false}]}]}}
  ],
  "transitions": [
    {"from": "idle", "to": "attack", "conditions": [{"parameter": "attack", "mode": "If"}]},
    {"from": "attack", "to": "idle", "hasExitTime": true, "exitTime": 1},
    {"from": "idle", "to": "walk", "conditions": [{"parameter": "walk", "mode": "Greater", "threshold": 0.1}]},
    {"from": "walk", "to": "idle", "hasExitTime": true, "exitTime": 0.5,
     "conditions": [{"parameter": "open", "mode": "If"}]}
  ]
})";

// A new engine and model for each test, with the controller above already assigned and idle as its
// default state.
class AnimatorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAnimComponents();
    AnimationService::Install(engine);
    root = engine.CreateGameObject("Model");
    // The names of the two children must match the "path" of the attack's tracks, which are looked
    // up below the animator's own object.
    arm = engine.CreateGameObject("Arm", &root->transform);
    arm->transform.localPosition = {5, 5, 5};  // the rest pose
    flash = engine.CreateGameObject("Flash", &root->transform);
    // Hidden at rest, so a test can tell the attack's track showing it from its normal state, and
    // can see it hidden again afterwards.
    flash->SetActive(false);
    probe = root->AddComponent<EventProbe>();
    animator = root->AddComponent<Animator>();
    animator->controller.asset = AnimatorController::Parse(kController, "animators/test.json");
  }
  // Turns seconds into a whole number of ticks. Adding 0.5 before the cast rounds to the nearest
  // tick: 0.7 s over 1/30 s may come out a hair under 21, and cutting it off would lose a tick.
  void RunFor(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) engine.Tick(kDt);
  }

  Engine engine;
  GameObject *root = nullptr, *arm = nullptr, *flash = nullptr;
  EventProbe* probe = nullptr;
  Animator* animator = nullptr;
};

// A trigger stays set until a transition uses it, and that transition clears it. The case covers
// one that is used at once, one that has to wait, and one that is taken back before a tick sees
// it.
TEST_F(AnimatorFixture, TriggerStartsTheTransitionAndIsConsumedByIt) {
  EXPECT_TRUE(animator->IsInState("idle"));
  animator->SetTrigger("attack");
  engine.Tick(kDt);
  EXPECT_TRUE(animator->IsInState("attack"));
  // 33 ticks, a little past the 30 that the one-second clip needs to reach its exit time.
  RunFor(1.1f);
  EXPECT_TRUE(animator->IsInState("idle"));
  RunFor(0.5f);
  EXPECT_TRUE(animator->IsInState("idle")) << "the trigger was used up by the first transition";

  // A trigger that no transition of the current state uses waits for one that does.
  animator->SetTrigger("attack");
  engine.Tick(kDt);
  animator->SetTrigger("attack");  // during the attack: nothing leaves "attack" on it
  // The attack ends about 30 ticks in. Idle then finds the trigger still set and starts a second
  // attack, either within these 33 ticks or on the extra one that follows.
  RunFor(1.1f);
  engine.Tick(kDt);
  EXPECT_TRUE(animator->IsInState("attack")) << "the pending trigger fires once back in idle";
  RunFor(1.1f);
  animator->SetTrigger("attack");
  // No tick runs between setting and resetting, so idle never gets to see the trigger.
  animator->ResetTrigger("attack");
  RunFor(0.2f);
  EXPECT_TRUE(animator->IsInState("idle"));
}

// The way out of the attack has an exit time of 1 and no conditions, so it depends on normalised
// time alone. At 0.9 the attack still runs; 0.15 s later it has passed 1.
TEST_F(AnimatorFixture, ExitTimeAndSpeed) {
  animator->SetTrigger("attack");
  engine.Tick(kDt);
  RunFor(0.9f);
  EXPECT_TRUE(animator->IsInState("attack"));
  EXPECT_NEAR(animator->normalizedTime(), 0.9f, 0.02f);
  RunFor(0.15f);
  EXPECT_TRUE(animator->IsInState("idle"));

  // Twice the speed plays the same clip in half the time.
  animator->speed = 2;
  animator->SetTrigger("attack");
  engine.Tick(kDt);
  // 12 ticks at double speed advance the one-second clip by 12 * 2 / 30 = 0.8.
  RunFor(0.4f);
  EXPECT_NEAR(animator->normalizedTime(), 0.8f, 0.02f);
  RunFor(0.15f);
  EXPECT_TRUE(animator->IsInState("idle"));
}

// In a looping state the exit time is a point passed once in each loop. Meeting the condition
// after that point must not end the state at once; it has to wait until the next loop reaches 0.5,
// at normalised time 1.5.
TEST_F(AnimatorFixture, LoopingStateLeavesOnlyWhenItPassesItsExitTime) {
  animator->SetFloat("walk", 1);
  engine.Tick(kDt);
  ASSERT_TRUE(animator->IsInState("walk"));
  RunFor(0.7f);  // past 0.5 of the first loop
  animator->SetBool("open", true);
  animator->SetFloat("walk", 0);  // so idle stays idle
  RunFor(0.6f);  // normalised 1.3: the next crossing of 0.5 has not come yet
  EXPECT_TRUE(animator->IsInState("walk"));
  RunFor(0.3f);  // 1.6
  EXPECT_TRUE(animator->IsInState("idle"));
}

// The run ends at 2.8, clear of the hit at 2.5 and short of the loop start at 3, so rounding in
// the summed time cannot change the counts.
TEST_F(AnimatorFixture, EventsFireOncePerLoopWithTheirArgument) {
  animator->SetFloat("walk", 1);
  engine.Tick(kDt);
  ASSERT_TRUE(animator->IsInState("walk"));
  EXPECT_EQ(probe->steps, 1) << "an event at time 0 fires on entering the state";
  RunFor(2.8f);  // 2.8 s into walk: crossings at 0.5, 1.5, 2.5 and loop starts at 1 and 2
  EXPECT_EQ(probe->hits, (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(probe->steps, 3);
}

TEST_F(AnimatorFixture, NothingAdvancesOrFiresWhilePaused) {
  animator->SetFloat("walk", 1);
  engine.Tick(kDt);
  RunFor(0.3f);
  float before = animator->normalizedTime();
  // The ticks go on with the same step; only the time scale holds the animator still.
  engine.time.timeScale = 0;
  RunFor(2);
  EXPECT_TRUE(probe->hits.empty());
  EXPECT_FLOAT_EQ(animator->normalizedTime(), before);
  engine.time.timeScale = 1;
  // Play resumes from 0.3 and reaches about 0.6, crossing the event at 0.5 once. Had the two
  // paused seconds counted, there would be more hits.
  RunFor(0.3f);
  EXPECT_EQ(probe->hits.size(), 1u);
}

// The position track is interpolated between its keys while the "active" track switches at them.
// Idle has no tracks, so after the attack both children must be put back as they were before it,
// not left at the clip's last values.
TEST_F(AnimatorFixture, TracksMoveChildrenAndLeavingReturnsToTheRestPose) {
  EXPECT_EQ(arm->transform.localPosition, Vector3(5, 5, 5)) << "idle does not animate the arm";
  animator->SetTrigger("attack");
  engine.Tick(kDt);  // enters "attack" at time 0
  EXPECT_EQ(arm->transform.localPosition, Vector3(0, 0, 0));
  EXPECT_TRUE(flash->activeSelf());
  RunFor(0.5f);  // linear between the keys: half way up
  EXPECT_NEAR(arm->transform.localPosition.y, 1.0f, 0.01f);
  EXPECT_FALSE(flash->activeSelf());
  RunFor(0.6f);  // back in idle: the rest pose
  EXPECT_TRUE(animator->IsInState("idle"));
  EXPECT_EQ(arm->transform.localPosition, Vector3(5, 5, 5));
  EXPECT_FALSE(flash->activeSelf());
}

// With a duration on the transition, the pose is mixed from the attack's end pose to the rest pose
// over half a second instead of jumping.
TEST_F(AnimatorFixture, CrossFadeBlendsFromTheOldPose) {
  // Same controller with a 0.5 s fade out of the attack.
  std::string text = kController;
  // The closing brace in the search text picks out the attack's exit, since the walk's exit time
  // is 0.5 and more fields follow it. The text must stay identical to the one in kController:
  // replace throws when given the position of a failed search.
  auto at = text.find(R"("hasExitTime": true, "exitTime": 1})");
  text.replace(at, std::string(R"("hasExitTime": true, "exitTime": 1})").size(),
               R"("hasExitTime": true, "exitTime": 1, "duration": 0.5})");
  animator->controller.asset = AnimatorController::Parse(text, "animators/test.json");
  animator->SetTrigger("attack");
  engine.Tick(kDt);
  RunFor(1.0f);  // the clip ends at (0, 2, 0); the fade toward the rest pose (5, 5, 5) begins
  ASSERT_TRUE(animator->IsInTransition());
  RunFor(0.25f);  // half way
  // Half way from (0, 2, 0) to (5, 5, 5) is x = 2.5 and y = 3.5. A quarter of a second is 7.5
  // ticks, so the fade is half a tick off the middle; one tick moves x by 5/15, about 0.33, which
  // the tolerance has to absorb.
  EXPECT_NEAR(arm->transform.localPosition.x, 2.5f, 0.25f);
  EXPECT_NEAR(arm->transform.localPosition.y, 3.5f, 0.25f);
  RunFor(0.3f);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(arm->transform.localPosition, Vector3(5, 5, 5));
}

// SampleRotation may use the angles kept with the keys, but its result must equal, to the last
// bit, the rotation built from the sampled Euler angles.
TEST(AnimationTrackTest, SampledRotationHasTheBitsOfTheEulerOfTheSample) {
  // Angles held still across a segment (a signed zero among them), turning, tiny and large;
  // keys with their half angles kept, kept ones left stale by a changed key, and none kept.
  AnimationTrack track;
  track.keys = {{0, {6, 0, -0.0f}}, {0.5f, {9, 0, -0.0f}}, {1, {9, -90, 3}}, {1.5f, {-75, -90, 1e-30f}}};
  track.KeepKeyAngles();
  AnimationTrack stale = track;
  // Changes the key after the angles were kept, so the kept ones no longer agree with it; the
  // sampled rotation has to follow the key's new value.
  stale.keys[1].value = {10, 1, 2};
  AnimationTrack bare = track;
  bare.keyAngles.clear();
  const AnimationTrack* tracks[] = {&track, &stale, &bare};
  for (int i = 0; i < 3; ++i)
    for (float time : {-1.0f, 0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 1.0f, 1.2f, 1.5f, 2.0f, NAN}) {
      // The times include one before the first key, one after the last, several exactly on a key,
      // and a NaN.
      Quaternion expected = Quaternion::Euler(tracks[i]->Sample(time, false));
      EXPECT_TRUE(SameBits(tracks[i]->SampleRotation(time), expected)) << "at " << time << " of track " << i;
    }
}

// LocalTime has to give the same float as std::fmod on doubles, even for times where a shortcut
// would round differently.
TEST(AnimationClipTest, LoopingTimeWrapsAsFmodDoes) {
  // Times a clip reaches step by step, whole loops and their neighbours, and times far out.
  for (float length : {1.2f, 0.75f, 2.0f, 1.6f, 0.1f, 1e-3f, 3.3f}) {
    AnimationClip clip;
    clip.loop = true;
    clip.length = length;
    // fmod keeps the sign of the time, so -0.0 stays negative zero and -0.5 is not wrapped into
    // the clip's range. For infinity and NaN it gives NaN, which == could never match, hence the
    // comparison of bits.
    std::vector<double> times = {0.0, -0.0, -0.5, 1e6, 1e12, 3.0e8 * length, INFINITY, NAN};
    // Steps of 0.03 of the clip's length over 40 loops, so the samples fall at shifting places
    // within each loop.
    for (double t = 0; t < 40.0 * length; t += static_cast<double>(1 / 30.f) * length * 0.9) times.push_back(t);
    for (int loops = 1; loops < 50; loops += 7)
      for (double whole : {static_cast<double>(length) * loops, static_cast<double>(length) * (1 << 28) * loops}) {
        // A float length times these factors is exact in a double, so the remainder is exactly
        // zero here. The double just below leaves almost a whole length, and the one just above a
        // tiny rest: the places where a wrong loop count would show.
        times.push_back(whole);
        times.push_back(std::nextafter(whole, 0.0));
        times.push_back(std::nextafter(whole, INFINITY));
      }
    for (double t : times) {
      float expected = static_cast<float>(std::fmod(t, static_cast<double>(length)));
      EXPECT_TRUE(SameBits(clip.LocalTime(t), expected)) << t << " in a clip of " << length;
    }
  }
}

// "any" leads into its state from every other; back into itself only when it may restart it.
TEST(AnyStateTransitionTest, RestartsItsOwnStateOnlyWhenAllowed) {
  for (bool toSelf : {false, true}) {
    std::string text = std::string(R"({"parameters": [{"name": "go", "type": "trigger"}],
      "states": [{"name": "a"}, {"name": "b", "clip": {"length": 1, "loop": true}}],
      "transitions": [{"from": "any", "to": "b", "canTransitionToSelf": )") + (toSelf ? "true" : "false") +
                       R"(, "conditions": [{"parameter": "go", "mode": "If"}]}]})";
    // Each of the two settings gets its own engine, so no trigger or playing time carries over.
    Engine engine;
    AnimationService::Install(engine);
    auto* a = engine.CreateGameObject("A")->AddComponent<Animator>();
    a->controller.asset = AnimatorController::Parse(text, "animators/any.json");
    a->SetTrigger("go");
    engine.Tick(kDt);
    ASSERT_TRUE(a->IsInState("b"));
    for (int i = 0; i < 10; ++i) engine.Tick(kDt);
    a->SetTrigger("go");
    // The eleventh tick since "b" was entered at time 0. Without a restart the clip stands at
    // 11/30, about 0.37; with one it is back at 0.
    engine.Tick(kDt);
    EXPECT_TRUE(a->IsInState("b"));
    // A restart begins the clip again and uses the trigger up; otherwise the trigger waits.
    EXPECT_NEAR(a->normalizedTime(), toSelf ? 0.0f : 11 * kDt, 1e-4f) << "toSelf " << toSelf;
    a->ResetTrigger("go");
  }
}

// One condition per row on a parameter of the given type; does idle -> on fire?
struct ConditionCase {
  const char* type;
  const char* mode;
  const char* threshold;  // JSON, or "" for none
  const char* setTo;      // the value set before the step
  bool fires;
};

// GoogleTest finds this by its name and argument type and uses it to show the row in its messages,
// where the bare struct would be printed as raw bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) {
  *os << c.type << " " << c.mode << " " << c.threshold << " = " << c.setTo;
}

class ConditionTest : public ::testing::TestWithParam<ConditionCase> {};

// Builds a controller of two states with one conditional transition, sets the parameter and gives
// it a single tick to fire.
TEST_P(ConditionTest, DecidesTheTransition) {
  const ConditionCase& c = GetParam();
  // An empty threshold leaves the key out of the JSON altogether. With "2" and the mode "Greater"
  // the condition reads {"parameter": "p", "mode": "Greater", "threshold": 2}.
  std::string threshold = *c.threshold ? std::string(R"(, "threshold": )") + c.threshold : "";
  std::string text = std::string(R"({"parameters": [{"name": "p", "type": ")") + c.type +
                     R"("}], "states": [{"name": "off"}, {"name": "on"}],
                     "transitions": [{"from": "off", "to": "on", "conditions":
                       [{"parameter": "p", "mode": ")" + c.mode + "\"" + threshold + "}]}]}";
  Engine engine;
  AnimationService::Install(engine);
  auto* a = engine.CreateGameObject("A")->AddComponent<Animator>();
  a->controller.asset = AnimatorController::Parse(text, "animators/conditions.json");
  std::string type = c.type, v = c.setTo;
  // The parameter's type selects the setter. A trigger row with "unset" matches no branch, so the
  // trigger keeps its initial state.
  if (type == "bool") a->SetBool("p", v == "true");
  else if (type == "int") a->SetInteger("p", std::stoi(v));
  else if (type == "float") a->SetFloat("p", std::stof(v));
  else if (v == "set") a->SetTrigger("p");
  engine.Tick(kDt);
  EXPECT_EQ(a->IsInState("on"), c.fires) << c.type << " " << c.mode << " " << c.threshold << " = " << c.setTo;
}

// The rows pair a value that meets each condition with one that does not. For Greater and Less the
// failing value equals the threshold, which fixes both as strict comparisons.
INSTANTIATE_TEST_SUITE_P(Modes, ConditionTest,
                         ::testing::Values(ConditionCase{"trigger", "If", "", "set", true},
                                           ConditionCase{"trigger", "If", "", "unset", false},
                                           ConditionCase{"bool", "If", "", "true", true},
                                           ConditionCase{"bool", "If", "", "false", false},
                                           ConditionCase{"bool", "IfNot", "", "false", true},
                                           ConditionCase{"bool", "IfNot", "", "true", false},
                                           ConditionCase{"int", "Equals", "2", "2", true},
                                           ConditionCase{"int", "Equals", "2", "3", false},
                                           ConditionCase{"int", "NotEqual", "2", "3", true},
                                           ConditionCase{"int", "NotEqual", "2", "2", false},
                                           ConditionCase{"int", "Greater", "2", "3", true},
                                           ConditionCase{"int", "Greater", "2", "2", false},
                                           ConditionCase{"int", "Less", "2", "1", true},
                                           ConditionCase{"int", "Less", "2", "2", false},
                                           ConditionCase{"float", "Greater", "0.5", "0.6", true},
                                           ConditionCase{"float", "Greater", "0.5", "0.5", false},
                                           ConditionCase{"float", "Less", "0.5", "0.4", true},
                                           ConditionCase{"float", "Less", "0.5", "0.5", false}));

// A call with the wrong type or an unknown name must not throw or set anything: if SetBool set the
// trigger, the tick would start the attack. Three equal mistakes still give one log line, so a
// call made every frame does not flood the log.
TEST_F(AnimatorFixture, WrongParameterNamesAreLoggedOnceAndChangeNothing) {
  for (int i = 0; i < 3; ++i) animator->SetBool("attack", true);  // a trigger, not a bool
  animator->SetFloat("nope", 1);
  engine.Tick(kDt);
  EXPECT_TRUE(animator->IsInState("idle"));
  EXPECT_EQ(engine.log.Count("Animator /Model: \"attack\" in animators/test.json is a trigger, not a bool"), 1u);
  EXPECT_EQ(engine.log.Count("Animator /Model: no parameter \"nope\" in animators/test.json"), 1u);
}

}  // namespace
