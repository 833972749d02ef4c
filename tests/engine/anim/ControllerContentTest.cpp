#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"

using namespace velmora;
using TYPE = AnimatorParameter::TYPE;

namespace {

constexpr float kDt = 1 / 30.f;

void RunFor(Engine& e, float seconds) {
  // Rounds to whole frames, so 0.1 s is 3 ticks; without the added 0.5 a quotient just below 3
  // would be cut to 2.
  for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) e.Tick(kDt);
}

// --- errors in a controller file ---

struct BadController {
  const char* text;
  // Where in the file the error lies, as a JSON pointer with array indices counted from 0; empty
  // when the text is not JSON at all and has no place to name.
  const char* jsonPath;
  const char* reason;  // a part of the reason
};

void PrintTo(const BadController& c, std::ostream* os) { *os << c.jsonPath; }

class BadControllerTest : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllerTest, NamesFilePathAndReason) {
  const BadController& c = GetParam();
  try {
    AnimatorController::Parse(c.text, "animators/bad.json");
    // Reached only when Parse accepts the text, which is a failure for each row.
    FAIL() << "loaded: " << c.text;
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file, "animators/bad.json");
    // File and path must match exactly, while the reason is searched for a part, so its wording
    // can grow without breaking the rows.
    EXPECT_EQ(e.jsonPath, c.jsonPath) << e.what();
    EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.what();
  }
}

// A macro and not a constant, because neighbouring string literals are joined at compile time and
// a variable could not take part in that.
#define STATES R"("states": [{"name": "a"}, {"name": "b"}])"
// Each row has one mistake, so the reported path is unambiguous. A misspelt key such as "lenght"
// must be refused and not ignored. For the two keys at time 0.5 the second is blamed, hence
// keys/1. The event at time 2 lies outside a clip of length 1. A transition with neither
// conditions nor an exit time is refused as a whole, so its path ends at the transition.
INSTANTIATE_TEST_SUITE_P(
    Files, BadControllerTest,
    ::testing::Values(
        BadController{R"({"states": [)", "", "bad JSON"},
        BadController{R"({"parameters": [{"name": "go", "type": "bool"}], )" STATES
                      R"(, "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "nope", "mode": "If"}]}]})",
                      "/transitions/0/conditions/0/parameter", "unknown parameter \"nope\""},
        BadController{R"({"parameters": [{"name": "go", "type": "bool"}], )" STATES
                      R"(, "transitions": [{"from": "a", "to": "gone", "conditions": [{"parameter": "go", "mode": "If"}]}]})",
                      "/transitions/0/to", "unknown state \"gone\""},
        BadController{R"({)" STATES R"(, "defaultState": "c"})", "/defaultState", "unknown state \"c\""},
        BadController{R"({"parameters": [{"name": "go", "type": "double"}], )" STATES "}", "/parameters/0/type",
                      "unknown parameter type \"double\""},
        BadController{R"({"states": [{"name": "a", "clip": {"length": "long"}}]})", "/states/0/clip/length",
                      "expected a number, got a string"},
        BadController{R"({"states": [{"name": "a", "clip": {"lenght": 1}}]})", "/states/0/clip/lenght",
                      "unknown key \"lenght\""},
        BadController{R"({"parameters": [{"name": "go", "type": "bool"}], )" STATES
                      R"(, "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "go", "mode": "Greater", "threshold": 1}]}]})",
                      "/transitions/0/conditions/0/mode", "does not apply to the bool \"go\""},
        BadController{R"({"states": [{"name": "a", "clip": {"length": 1, "tracks": [{"path": "X", "property": "localScale",
                      "keys": [{"time": 0.5, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]}]}}]})",
                      "/states/0/clip/tracks/0/keys/1/time", "key times must increase"},
        BadController{R"({"states": [{"name": "a", "clip": {"length": 1, "events": [{"time": 2, "operation": "X"}]}}]})",
                      "/states/0/clip/events/0/time", "within the clip"},
        BadController{R"({)" STATES R"(, "transitions": [{"from": "a", "to": "b"}]})", "/transitions/0",
                      "needs conditions or an exit time"}));
#undef STATES

// --- a controller checked against the object that carries it, at load time ---

struct StrikeReceiver : Component {
  static constexpr const char* kTypeName = "StrikeReceiver";
  // "Strike" is the operation that animators/strike.json calls; renaming it here would make the
  // binding check fail.
  static void Describe(TypeBuilder<StrikeReceiver>& t) { t.Operation("Strike", &StrikeReceiver::Strike); }
  std::vector<int> strikes;
  void Strike(int power) { strikes.push_back(power); }
};

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAnimComponents();
    // The scene text names this component as a string, so the type is registered before anything
    // is loaded.
    TypeOf<StrikeReceiver>();
    // The assets directory is shared by the whole process, not held by the engine. It is saved
    // here and put back in TearDown, or later tests would look for the game's assets among the
    // fixtures.
    savedAssets = Resources::AssetsDir();
    Resources::SetAssetsDir(VELMORA_SOURCE_DIR "/tests/fixtures/anim");
    AnimationService::Install(engine);
  }
  void TearDown() override { Resources::SetAssetsDir(savedAssets); }

  // Builds {"name": "Model", components, children} the way a scene load does; "" when it loads.
  std::string Load(const std::string& components, const std::string& children, GameObject** out = nullptr) {
    // The two arguments are the contents of JSON arrays without the brackets, so an empty string
    // gives an empty array.
    auto desc = nlohmann::json::parse(R"({"name": "Model", "components": [)" + components + R"(], "children": [)" +
                                      children + "]}");
    // Awake is held back until the whole tree is built and the deferred work has run, so that no
    // component starts on a half-built object.
    engine.SuspendAwake();
    // This name is not read from disk; it appears as the first part of the error messages compared
    // below.
    LoadContext ctx(engine, "scenes/01_test.json");
    try {
      GameObject* go = SceneLoader::BuildObject(desc, nullptr, ctx);
      ctx.roots.push_back(go);
      // Runs what the build postponed, once the object and its children exist.
      ctx.RunDeferred();
      engine.ResumeAwake();
      engine.AwakeTree(go);
      if (out) *out = go;
      return "";
    } catch (const ContentError& e) {
      // Resumed on failure too, as the same engine is used for the next Load in a test.
      engine.ResumeAwake();
      return e.what();
    }
  }

  Engine engine;
  std::filesystem::path savedAssets;
};

TEST_F(BindingTest, EventWithoutReceiverOrTrackWithoutChildStopsTheLoad) {
  // The child the track needs is present and only the receiver is missing, so the event is what
  // gets reported. The next case turns this round.
  std::string error = Load(R"({"type": "Animator", "controller": "animators/strike.json"})", R"({"name": "Arm"})");
  // The message leads from the outside in: scene file, place in the scene, controller file, place
  // in the controller, then the reason.
  EXPECT_EQ(error,
            "scenes/01_test.json /components/0/controller: animators/strike.json /states/0/clip/events/0/operation: "
            "no component of \"/Model\" has the operation \"Strike\"");

  error = Load(R"({"type": "Animator", "controller": "animators/strike.json"}, {"type": "StrikeReceiver"})", "");
  EXPECT_EQ(error,
            "scenes/01_test.json /components/0/controller: animators/strike.json /states/0/clip/tracks/0/path: "
            "\"/Model\" has no child \"Arm\"");

  error = Load(R"({"type": "Animator", "controller": "animators/missing.json"})", "");
  EXPECT_EQ(error, "scenes/01_test.json /components/0/controller: no animator controller \"animators/missing.json\"");
}

TEST_F(BindingTest, LoadedAnimatorPlaysAndItsEventsReachTheOperation) {
  GameObject* model = nullptr;
  ASSERT_EQ(Load(R"({"type": "Animator", "controller": "animators/strike.json", "speed": 2}, {"type": "StrikeReceiver"})",
                 R"({"name": "Arm"})", &model),
            "");
  auto* receiver = model->GetComponent<StrikeReceiver>();
  RunFor(engine, 0.3f);  // speed 2: 0.6 s of clip
  // One strike with the argument from the clip shows that the event fired once and passed its
  // value on.
  EXPECT_EQ(receiver->strikes, std::vector<int>{3});
  EXPECT_GT(Quaternion::Angle(model->transform.Find("Arm")->localRotation, Quaternion::identity()), 40.0f);

  // An animator switched off in content stays still.
  GameObject* off = nullptr;
  ASSERT_EQ(Load(R"({"type": "Animator", "controller": "animators/strike.json", "enabled": false}, {"type": "StrikeReceiver"})",
                 R"({"name": "Arm"})", &off),
            "");
  // Twice as long as the first model needed at speed 2, so an animator that ran would have had its
  // time to strike. Both models live in one engine, but each has its own receiver.
  RunFor(engine, 0.6f);
  EXPECT_TRUE(off->GetComponent<StrikeReceiver>()->strikes.empty());
}

// --- the controllers the game ships ---

// Offers every operation the shipped clips call and records the calls in order.
struct RelayStandIn : Component {
  static constexpr const char* kTypeName = "RelayStandIn";
  static void Describe(TypeBuilder<RelayStandIn>& t) {
    t.Operation("DealDamage", &RelayStandIn::DealDamage);
    t.Operation("Shoot", &RelayStandIn::Shoot);
    t.Operation("SlowTime", &RelayStandIn::SlowTime);
    t.Operation("ResumeTime", &RelayStandIn::ResumeTime);
    t.Operation("EndAttackPhase", &RelayStandIn::EndAttackPhase);
  }
  // One list for all the operations, so the order between different calls can be checked as well
  // as their number.
  std::vector<std::string> calls;
  void DealDamage() { calls.push_back("DealDamage"); }
  void Shoot() { calls.push_back("Shoot"); }
  void SlowTime() { calls.push_back("SlowTime"); }
  void ResumeTime() { calls.push_back("ResumeTime"); }
  void EndAttackPhase() { calls.push_back("EndAttackPhase"); }
};

struct ShippedController {
  const char* file;
  // The parameters the game sets, with their types. The controller may have more; these must be
  // there.
  std::map<std::string, TYPE> parameters;
  // Drives the animator like the game does; the relay must then have seen `calls`.
  std::function<void(Animator&, Engine&)> drive;
  std::vector<std::string> calls;
  const char* finalState;
};

void PrintTo(const ShippedController& c, std::ostream* os) { *os << c.file; }

class ShippedControllerTest : public ::testing::TestWithParam<ShippedController> {};

// Zombie, mutant and robot share this table, as the same EnemyFight drives all three.
const std::map<std::string, TYPE> kEnemyParameters = {
    {"walk", TYPE::floating}, {"isInJail", TYPE::flag},      {"attack", TYPE::trigger},     {"die", TYPE::trigger},
    {"shoot", TYPE::trigger}, {"stagger", TYPE::trigger},    {"attackIndex", TYPE::integer}, {"staggerIndex", TYPE::integer}};

// Walks, strikes with both attacks, staggers, dies; a later stagger leaves the body dead.
void EnemyFight(Animator& a, Engine& e) {
  a.SetFloat("walk", 2.5f);
  RunFor(e, 0.5f);
  EXPECT_TRUE(a.IsInState("walk"));
  a.SetFloat("walk", 0);
  // Trigger and index are set before the next tick, so the transition sees both together and the
  // order of the two lines does not matter.
  a.SetTrigger("attack");
  a.SetInteger("attackIndex", 0);
  // Long enough for the strike to land and the attack to end, so the next trigger starts from a
  // state that accepts it.
  RunFor(e, 1.6f);
  a.SetTrigger("attack");
  a.SetInteger("attackIndex", 1);
  RunFor(e, 0.1f);
  EXPECT_TRUE(a.IsInState("attack1"));
  RunFor(e, 1.6f);
  a.SetTrigger("stagger");
  a.SetInteger("staggerIndex", 1);
  RunFor(e, 0.1f);
  EXPECT_TRUE(a.IsInState("stagger1"));
  RunFor(e, 1.0f);
  a.SetTrigger("die");
  RunFor(e, 0.5f);
  // The body is already in its death state; the expected final state "death" shows that this
  // stagger does not raise it.
  a.SetTrigger("stagger");
  RunFor(e, 2);
}

TEST_P(ShippedControllerTest, OffersTheGamesParametersAndPlaysThrough) {
  const ShippedController& c = GetParam();
  std::shared_ptr<const AnimatorController> controller = AnimatorController::Load(c.file);
  for (auto& [name, type] : c.parameters) {
    int index = controller->FindParameter(name);
    // Stops the test here, because a negative index would be converted to a huge size_t on the
    // next line.
    ASSERT_GE(index, 0) << c.file << " lacks " << name;
    EXPECT_EQ(controller->parameters[static_cast<size_t>(index)].type, type) << c.file << " " << name;
  }

  // An object with every child the controller animates and a relay for its events.
  Engine engine;
  RegisterAnimComponents();
  AnimationService::Install(engine);
  GameObject* model = engine.CreateGameObject("Model");
  // Creates the objects that the curves' paths name, one level at a time. For "Body/Arm" the first
  // round takes "Body" and leaves "Arm", the second takes "Arm" and leaves nothing. An empty path
  // skips the loop and means the model itself.
  for (const AnimationCurveKey& key : controller->curves) {
    Transform* at = &model->transform;
    std::string rest = key.path;
    while (!rest.empty()) {
      std::string name = rest.substr(0, rest.find('/'));
      rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
      Transform* child = at->Find(name);
      // An existing child is reused, so curves with a common beginning to their paths meet in one
      // object and no duplicates arise.
      at = child ? child : &engine.CreateGameObject(name, at)->transform;
    }
  }
  auto* relay = model->AddComponent<RelayStandIn>();
  auto* animator = model->AddComponent<Animator>();
  animator->controller.asset = controller;
  // Checked before playing, with the children and the relay in place: an event whose operation the
  // relay lacks would show up here.
  EXPECT_TRUE(controller->CheckBinding(*model).empty());
  c.drive(*animator, engine);
  // Compares the whole list, so a missing, extra or misplaced call fails.
  EXPECT_EQ(relay->calls, c.calls) << c.file;
  EXPECT_EQ(animator->currentStateName(), c.finalState) << c.file;
}

auto Trigger(const char* name) {
  // Captures the pointer and not the text. The names passed are string literals, which live as
  // long as the program.
  return [name](Animator& a, Engine& e) {
    a.SetTrigger(name);
    RunFor(e, 3);
  };
}
auto Flag(const char* name) {
  return [name](Animator& a, Engine& e) {
    // A flag stays set, unlike a trigger, which a transition uses up, so the controller is seen
    // settling with it still true.
    a.SetBool(name, true);
    RunFor(e, 2);
  };
}

INSTANTIATE_TEST_SUITE_P(
    Assets, ShippedControllerTest,
    ::testing::Values(
        ShippedController{"animators/zombie.json", kEnemyParameters, EnemyFight, {"DealDamage", "DealDamage"}, "death"},
        ShippedController{"animators/mutant.json", kEnemyParameters, EnemyFight, {"DealDamage", "DealDamage"}, "death"},
        ShippedController{"animators/robot.json", kEnemyParameters,
                          [](Animator& a, Engine& e) {
                            // The shot is played out before the fight, which is why "Shoot" stands
                            // first in the expected calls.
                            a.SetTrigger("shoot");
                            RunFor(e, 2);
                            EnemyFight(a, e);
                          },
                          {"Shoot", "DealDamage", "DealDamage"}, "death"},
        ShippedController{"animators/zombie.json", kEnemyParameters, Flag("isInJail"), {}, "jail"},
        ShippedController{"animators/boss.json",
                          {{"attack", TYPE::trigger}, {"attackIndex", TYPE::integer}, {"stagger", TYPE::trigger},
                           {"dead", TYPE::trigger}},
                          [](Animator& a, Engine& e) {
                            // This attack runs to its end and gives the first four expected calls,
                            // from SlowTime to EndAttackPhase. The lone SlowTime at the end of the
                            // list comes from the attack that is cut short.
                            a.SetTrigger("attack");
                            a.SetInteger("attackIndex", 1);
                            RunFor(e, 2);
                            // Attack 0, cut short by a stagger while slowed: its fading pose fires no
                            // ResumeTime or blow.
                            a.SetTrigger("attack");
                            a.SetInteger("attackIndex", 0);
                            // Must stop between the slowing and the resuming event of the clip; a
                            // retimed clip would need another value here.
                            RunFor(e, 0.7f);
                            a.SetTrigger("stagger");
                            RunFor(e, 2.5f);
                            a.SetTrigger("dead");
                            RunFor(e, 1);
                          },
                          {"SlowTime", "ResumeTime", "DealDamage", "EndAttackPhase", "SlowTime"}, "death"},
        ShippedController{"animators/finalboss.json",
                          {{"walking", TYPE::flag}, {"attack", TYPE::trigger}, {"attackIndex", TYPE::integer},
                           {"stagger", TYPE::trigger}, {"dead", TYPE::flag}},
                          [](Animator& a, Engine& e) {
                            // The three rounds together must give exactly three blows, whichever
                            // attack is chosen.
                            for (int index : {0, 1, 2}) {
                              a.SetInteger("attackIndex", index);
                              a.SetTrigger("attack");
                              RunFor(e, 2.5f);
                            }
                            a.SetBool("walking", true);
                            a.SetTrigger("stagger");
                            RunFor(e, 3);
                            // The stagger has played out and the flag is still set, so the boss
                            // goes back to walking by itself.
                            EXPECT_TRUE(a.IsInState("walk"));
                            a.SetBool("dead", true);
                            // Set together with the flag, so death has to win over a stagger that
                            // is wanted at the same time.
                            a.SetTrigger("stagger");
                            RunFor(e, 1);
                          },
                          {"DealDamage", "DealDamage", "DealDamage"}, "death"},
        ShippedController{"animators/loading.json", {{"show", TYPE::trigger}, {"hide", TYPE::trigger}},
                          [](Animator& a, Engine& e) {
                            a.SetTrigger("show");
                            // Both triggers wait before the first tick, so the controller passes
                            // through to "hidden" within the three ticks that follow.
                            a.SetTrigger("hide");  // a load done at once
                            RunFor(e, 0.1f);
                            EXPECT_TRUE(a.IsInState("hidden"));
                            a.SetTrigger("show");
                            RunFor(e, 0.1f);
                            // Showing again must last: a hide left over from the first round would
                            // end it. The Overlay child exists because the test builds it from the
                            // controller's own paths.
                            EXPECT_TRUE(a.gameObject->transform.Find("Overlay")->gameObject->activeSelf());
                          },
                          {}, "shown"},
        ShippedController{"animators/revive.json", {{"show", TYPE::trigger}}, Trigger("show"), {}, "hidden"},
        ShippedController{"animators/mainpanel.json", {{"open", TYPE::trigger}}, Trigger("open"), {}, "idle"},
        ShippedController{"animators/weapon.json", {{"shoot", TYPE::trigger}, {"reload", TYPE::trigger}},
                          Trigger("reload"), {}, "idle"},
        ShippedController{"animators/reloadbutton.json", {{"NoBullets", TYPE::flag}}, Flag("NoBullets"), {}, "blink"},
        ShippedController{"animators/scorecanvas.json", {{"showScore", TYPE::trigger}}, Trigger("showScore"), {}, "hidden"},
        ShippedController{"animators/door.json", {{"isOpen", TYPE::flag}}, Flag("isOpen"), {}, "opening"},
        ShippedController{"animators/jailbars.json", {{"isOpen", TYPE::flag}}, Flag("isOpen"), {}, "opening"},
        ShippedController{"animators/elevator.json", {{"isOpen", TYPE::flag}}, Flag("isOpen"), {}, "opening"},
        ShippedController{"animators/bridge.json", {{"showBridge", TYPE::trigger}}, Trigger("showBridge"), {}, "lowered"}));

}  // namespace
