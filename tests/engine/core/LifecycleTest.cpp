// The frame's order and the lifetimes of objects, components and routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace velmora;

namespace {
// Steps an engine by hand, one frame of 1/30 s per Tick, and checks what ran, in which order, and
// what is still alive. Small test components write their hooks and calls into one shared journal
// or count them in their own fields, and the tests compare these after a known number of frames.
// The journal outlives the tests, so the fixture clears it before each one. The scene tests at the
// end make their own engine and look for marker objects instead. Waits are tested by frame count,
// so changing this step changes what many of the loops prove.
constexpr float kDt = 1 / 30.f;

// Returned by reference from a function-local static, so all components and tests write to and
// read from the same list.
std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Writes every hook it sees into the shared journal, prefixed with its name.
struct Recorder : Component {
  // Tests can rename a recorder only after AddComponent has returned, and Awake and OnEnable have
  // run by then, so those two are always journalled as "r".
  std::string id = "r";
  void Awake() override { Journal().push_back(id + ".Awake"); }
  void OnEnable() override { Journal().push_back(id + ".OnEnable"); }
  void Start() override { Journal().push_back(id + ".Start"); }
  void FixedUpdate() override { Journal().push_back(id + ".FixedUpdate"); }
  void Update() override { Journal().push_back(id + ".Update"); }
  void LateUpdate() override { Journal().push_back(id + ".LateUpdate"); }
  void OnDisable() override { Journal().push_back(id + ".OnDisable"); }
  void OnDestroy() override { Journal().push_back(id + ".OnDestroy"); }
};

// Runs its first frame before every other component, like the level's controller.
struct EarlyStarter : Component {
  // A lower number runs earlier; components that set none come after this one.
  static void Describe(TypeBuilder<EarlyStarter>& t) { t.ExecutionOrder(-100); }
  void Start() override { Journal().push_back("early.Start"); }
};

struct RoutineOwner : Component {
  int ticks = 0;
  int timedResumes = 0;
  // Never ends by itself, so only stopping it or losing its owner can end it. It counts after the
  // wait, not on starting, so two frames give exactly 2.
  Routine CountFrames() {
    for (;;) {
      co_await NextFrame{};
      ++ticks;
    }
  }
  Routine Timed(float seconds) {
    co_await WaitForSeconds{seconds};
    ++timedResumes;
  }
  // Waits for another routine, so "outer.end" is written only once the inner one has finished.
  // Stopping it in between has to end both.
  Routine Outer() {
    Journal().push_back("outer.begin");
    co_await Timed(0.1f);
    Journal().push_back("outer.end");
  }
  void Ping() { Journal().push_back("ping"); }
  void Damage(int amount) { Journal().push_back("damage " + std::to_string(amount)); }
  static void Describe(TypeBuilder<RoutineOwner>& t) {
    t.Operation("Ping", &RoutineOwner::Ping);
    // Messages go by the registered name, which need not be the method's: "ReceiveDamage" calls
    // Damage.
    t.Operation("ReceiveDamage", &RoutineOwner::Damage);
  }
};

// Reads in its first frame a field that its creator sets after creating it.
struct Spawned : Component {
  int health = 0;
  // Stays -1 until Start has run, which sets "not started yet" apart from "started with health 0".
  int healthAtStart = -1;
  void Start() override { healthAtStart = health; }
};

// Creates one object, either in its Start or in its first Update, depending on a flag the test
// sets before the first frame.
struct Spawner : Component {
  bool inStart = true;
  Ref<Spawned> made;
  void Start() override {
    if (inStart) Make();
  }
  void Update() override {
    // Without the check on made, every frame would create another object.
    if (!inStart && !made) Make();
  }
  void Make() {
    auto* go = gameObject->engine().CreateGameObject("spawned");
    made = go->AddComponent<Spawned>();
    made.get()->health = 7;  // after Awake, before the first frame
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  Engine engine;
};
}  // namespace

TEST_F(LifecycleTest, FrameRunsHooksInOrder) {
  auto* a = engine.CreateGameObject("a")->AddComponent<Recorder>();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}))
      << "creation runs Awake then OnEnable at once, Start waits";
  Journal().clear();
  engine.Tick(kDt);  // 1/30 s holds one 0.02 s fixed step
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  Journal().clear();
  engine.Destroy(a->gameObject);
  EXPECT_TRUE(Journal().empty()) << "destruction waits for the end of the frame";
  engine.Tick(kDt);
  ASSERT_GE(Journal().size(), 2u);
  // Only the last two entries are compared; which other hooks still run in the frame of
  // destruction is left open.
  EXPECT_EQ(Journal()[Journal().size() - 2], "r.OnDisable");
  EXPECT_EQ(Journal().back(), "r.OnDestroy");
}

// The recorder is created first, so creation order alone would put "late.Start" in front. Clearing
// the journal drops its Awake and OnEnable entries.
TEST_F(LifecycleTest, ExecutionOrderPutsEarlyStarterFirst) {
  engine.CreateGameObject("late")->AddComponent<Recorder>()->id = "late";
  engine.CreateGameObject("early")->AddComponent<EarlyStarter>();
  Journal().clear();
  engine.Tick(kDt);
  ASSERT_GE(Journal().size(), 2u);
  EXPECT_EQ(Journal()[0], "early.Start");
  EXPECT_EQ(Journal()[1], "late.Start");
}

TEST_F(LifecycleTest, FirstFrameSeesFieldsSetByCreator) {
  // Made in a Start: starts in the same frame. Made in an Update: starts in the next one.
  for (bool inStart : {true, false}) {
    // A new engine for each pass, so that the first spawner and its object can't affect the
    // second. Made in Start, the object has seen health 7 after one frame; made in Update, it
    // still shows -1 then and 7 after the next.
    Engine e;
    auto* spawner = e.CreateGameObject("spawner")->AddComponent<Spawner>();
    spawner->inStart = inStart;
    e.Tick(kDt);
    ASSERT_TRUE(spawner->made) << inStart;
    Spawned* s = spawner->made.get();
    EXPECT_EQ(s->started(), inStart);
    EXPECT_EQ(s->healthAtStart, inStart ? 7 : -1);
    e.Tick(kDt);
    EXPECT_EQ(s->healthAtStart, 7);
  }
}

TEST_F(LifecycleTest, RefTurnsNullAtEndOfFrameOfDestruction) {
  auto* go = engine.CreateGameObject("target");
  Ref<GameObject> ref = go;
  Ref<Recorder> comp = go->AddComponent<Recorder>();
  engine.Destroy(go, 0.1f);
  engine.Tick(kDt);
  EXPECT_TRUE(ref) << "a delayed destroy keeps the object until the delay has passed";
  // Together with the frame above this makes four frames, 0.133 s. Three would come to just about
  // 0.1 s, where rounding could decide the result.
  for (int i = 0; i < 3; ++i) engine.Tick(kDt);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(engine.Find("target"), nullptr);
}

TEST_F(LifecycleTest, RoutineEndsWithItsObject) {
  auto* owner = engine.CreateGameObject("owner")->AddComponent<RoutineOwner>();
  owner->StartRoutine(owner->CountFrames());
  engine.Tick(kDt);
  engine.Tick(kDt);
  EXPECT_EQ(owner->ticks, 2);
  // The plain pointer must not be used once the object is gone; the Ref can still be asked.
  Ref<RoutineOwner> ref = owner;
  engine.Destroy(owner->gameObject);
  engine.Tick(kDt);
  EXPECT_FALSE(ref);
  // The scheduler must not resume a routine whose component is gone (ASan catches it).
  for (int i = 0; i < 3; ++i) engine.Tick(kDt);
  // The routine must be removed from the scheduler, not merely left waiting for ever.
  EXPECT_EQ(engine.routines.liveCount(), 0u);
}

TEST_F(LifecycleTest, DeactivationStopsRoutinesAndScheduledCalls) {
  auto* owner = engine.CreateGameObject("owner")->AddComponent<RoutineOwner>();
  owner->StartRoutine(owner->CountFrames());
  // Due after 0.05 s, but only 0.033 s pass before the object is switched off. The five inactive
  // frames go well past the due time, and switching the object on again must bring back neither
  // the call nor the routine: ticks stays at 1 and no "ping" is written.
  owner->Invoke("Ping", 0.05f);
  engine.Tick(kDt);
  owner->gameObject->SetActive(false);
  for (int i = 0; i < 5; ++i) engine.Tick(kDt);
  owner->gameObject->SetActive(true);
  engine.Tick(kDt);
  EXPECT_EQ(owner->ticks, 1);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(LifecycleTest, StopRoutineEndsNestedRoutinesToo) {
  auto* owner = engine.CreateGameObject("owner")->AddComponent<RoutineOwner>();
  // The routine now waits inside Timed, and the handle stands for the outer one. Ten frames, 0.33
  // s, are far more than the inner wait of 0.1 s, so a surviving inner routine would show up in
  // timedResumes.
  RoutineHandle h = owner->StartRoutine(owner->Outer());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"outer.begin"})) << "runs at once to its first wait";
  EXPECT_TRUE(h.running());
  owner->StopRoutine(h);
  for (int i = 0; i < 10; ++i) engine.Tick(kDt);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(owner->timedResumes, 0);
  EXPECT_EQ(Journal().size(), 1u);

  owner->StartRoutine(owner->Outer());
  owner->StartRoutine(owner->Timed(1));
  owner->StopAllRoutines();
  // Forty frames are 1.33 s, longer than the 1 s wait, so either routine would have resumed by now
  // had it not been stopped.
  for (int i = 0; i < 40; ++i) engine.Tick(kDt);
  EXPECT_EQ(owner->timedResumes, 0);
}

TEST_F(LifecycleTest, TimedWaitsUseScaledTimeButFramesStillPass) {
  auto* owner = engine.CreateGameObject("owner")->AddComponent<RoutineOwner>();
  owner->StartRoutine(owner->CountFrames());
  owner->StartRoutine(owner->Timed(0.1f));
  // With the scale at 0 no game time passes, so the timed wait stands still while the wait for the
  // next frame still ends every frame.
  engine.time.timeScale = 0;
  for (int i = 0; i < 10; ++i) engine.Tick(kDt);
  EXPECT_EQ(owner->ticks, 10);
  EXPECT_EQ(owner->timedResumes, 0);
  engine.time.timeScale = 1;
  for (int i = 0; i < 2; ++i) engine.Tick(kDt);
  EXPECT_EQ(owner->timedResumes, 0) << "0.067 s of 0.1 s";
  // Four frames at full scale make 0.133 s, clear of the 0.1 s mark, where three would depend on
  // rounding.
  for (int i = 0; i < 2; ++i) engine.Tick(kDt);
  EXPECT_EQ(owner->timedResumes, 1);
}

TEST_F(LifecycleTest, MessagesReachDisabledComponentsButNotInactiveObjects) {
  auto* owner = engine.CreateGameObject("owner")->AddComponent<RoutineOwner>();
  owner->SetEnabled(false);
  owner->gameObject->SendMessage("ReceiveDamage", 3);
  // A name nobody registered is ignored: the journal below holds only the damage entry.
  owner->gameObject->SendMessage("NoSuchOperation");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"damage 3"}));
  owner->gameObject->SetActive(false);
  owner->gameObject->SendMessage("ReceiveDamage", 5);
  owner->gameObject->SendMessage("Ping");
  EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(LifecycleTest, FindSkipsInactiveObjectsButNotDisabledComponents) {
  auto* a = engine.CreateGameObject("a")->AddComponent<Recorder>();
  a->gameObject->tag = "Enemy";
  // Disabling the component leaves its object active, so both searches still find it. Only
  // deactivating the object hides it from them.
  a->SetEnabled(false);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), a);
  EXPECT_EQ(engine.FindWithTag("Enemy"), a->gameObject);
  a->gameObject->SetActive(false);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(engine.FindWithTag("Enemy"), nullptr);
}

TEST_F(LifecycleTest, DestroyedObjectIsSkippedByTheRestOfTheFrame) {
  auto* first = engine.CreateGameObject("first")->AddComponent<Recorder>();
  auto* second = engine.CreateGameObject("second")->AddComponent<Recorder>();
  first->id = "first";
  second->id = "second";
  engine.Tick(kDt);
  // Both recorders have just run a whole frame; its "second.LateUpdate" would otherwise fail the
  // check below.
  Journal().clear();
  // first destroys second in its Update: second's Update and LateUpdate must not run.
  struct Killer : Component {
    GameObject* victim = nullptr;
    void Update() override { gameObject->engine().Destroy(victim); }
  };
  auto* killer = first->gameObject->AddComponent<Killer>();
  killer->victim = second->gameObject;
  engine.Tick(kDt);  // killer starts and runs its Update this frame
  for (auto& line : Journal()) EXPECT_NE(line, "second.LateUpdate");
  EXPECT_EQ(engine.Find("second"), nullptr);
}

namespace {
// Two scenes built in code, each marked by one object ("MenuThing", "LevelThing"); the menu
// loaded.
bool StartInTheMenu(Engine& engine) {
  // The position in this list is the build index: 0 is the menu, 1 the level. The builder stands
  // on the same numbering.
  engine.buildScenes = {"menu", "level"};
  engine.sceneBuilder = [](Engine& e, int index) {
    e.CreateGameObject(index == 0 ? "MenuThing" : "LevelThing");
    return true;
  };
  return engine.LoadSceneImmediately(0);
}
}  // namespace

TEST(Scenes, SurvivorsKeepRoutinesAndAsyncLoadReportsDone) {
  Engine engine;
  ASSERT_TRUE(StartInTheMenu(engine));
  auto* keeper = engine.CreateGameObject("keeper")->AddComponent<RoutineOwner>();
  engine.DontDestroyOnLoad(keeper->gameObject);
  keeper->StartRoutine(keeper->CountFrames());

  auto op = engine.LoadSceneAsync(1);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(engine.Find("MenuThing"), nullptr) << "the old scene stays until the load is done";
  // Capped at five frames, so a load that never completes fails the test instead of hanging it.
  for (int i = 0; i < 5 && !op->isDone; ++i) engine.Tick(kDt);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(engine.activeSceneIndex, 1);
  EXPECT_EQ(engine.Find("MenuThing"), nullptr);
  EXPECT_NE(engine.Find("LevelThing"), nullptr);
  ASSERT_NE(engine.Find("keeper"), nullptr);
  // The number of frames the load took is not fixed, so the routine is compared with its own count
  // from just before. One more frame must add exactly one.
  int before = keeper->ticks;
  engine.Tick(kDt);
  EXPECT_EQ(keeper->ticks, before + 1);
}

TEST(Scenes, AnAsyncLoadAskedForInAFrameLetsThatFrameBeDrawnFirst) {
  Engine engine;
  ASSERT_TRUE(StartInTheMenu(engine));
  struct Asker : Component {
    std::shared_ptr<AsyncOperation> op;
    void Update() override {
      // The asker survives the scene change and goes on updating, so without this check it would
      // ask for a load again whenever op was unset.
      if (!op) op = gameObject->engine().LoadSceneAsync(1);
    }
  };
  auto* asker = engine.CreateGameObject("asker")->AddComponent<Asker>();
  // Kept across the load, so that its op can still be read after the menu scene is gone.
  engine.DontDestroyOnLoad(asker->gameObject);
  engine.Tick(kDt);  // asks in its Update
  ASSERT_TRUE(asker->op);
  EXPECT_FALSE(asker->op->isDone);
  EXPECT_NE(engine.Find("MenuThing"), nullptr) << "the frame that asked is drawn with the old scene";
  engine.Tick(kDt);
  EXPECT_TRUE(asker->op->isDone);
  EXPECT_NE(engine.Find("LevelThing"), nullptr);
}

TEST(Scenes, UnknownBuildIndexKeepsTheCurrentScene) {
  Engine engine;
  engine.buildScenes = {"menu"};
  engine.sceneBuilder = [](Engine& e, int) {
    e.CreateGameObject("MenuThing");
    return true;
  };
  ASSERT_TRUE(engine.LoadSceneImmediately(0));
  auto op = engine.LoadSceneAsync(7);
  // An operation that is already done lets code waiting on it go on, even though no scene was
  // loaded.
  EXPECT_TRUE(op->isDone) << "nothing to wait for";
  // This call's result is not looked at, so a frame is run to give a wrongly accepted request time
  // to show.
  engine.LoadScene(-1);
  engine.Tick(kDt);
  EXPECT_NE(engine.Find("MenuThing"), nullptr);
  EXPECT_EQ(engine.activeSceneIndex, 0);
  EXPECT_TRUE(engine.log.Contains("no scene with build index 7"));
}

TEST(RandomSource, SameSeedSameSequenceAndRangesHold) {
  // Both generators must be asked for the same things in the same order, or their sequences would
  // drift apart.
  Random a(42), b(42);
  for (int i = 0; i < 200; ++i) {
    int x = a.Range(0, 3);
    EXPECT_EQ(x, b.Range(0, 3));
    EXPECT_GE(x, 0);
    // The integer range leaves out its upper bound, so 0 to 3 gives 0, 1 or 2. The float range may
    // reach its upper bound.
    EXPECT_LT(x, 3);
    float f = a.Range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  // An empty integer range returns its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}
