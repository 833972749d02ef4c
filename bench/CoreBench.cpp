// Costs of the engine's per-frame machinery: update dispatch, named messages, routines, loads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/content/FieldTraits.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"

using namespace velmora;

namespace {
struct Ticker : Component {
  static constexpr const char* kTypeName = "BenchTicker";
  int n = 0;
  float speed = 1;
  void Update() override { n += 1; }
  void ReceiveDamage(int d) { n -= d; }
  static void Describe(TypeBuilder<Ticker>& t) {
    t.Field("speed", &Ticker::speed);
    t.Operation("ReceiveDamage", &Ticker::ReceiveDamage);
  }
};

struct Waiter : Component {
  Routine Loop() {
    for (;;) co_await NextFrame{};
  }
  void Start() override { StartRoutine(Loop()); }
};
}  // namespace

// One frame of 10 000 components with an Update.
static void BM_UpdateDispatch10k(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < 10000; ++i) e.CreateGameObject("t")->AddComponent<Ticker>();
  e.Tick(1 / 30.f);
  for (auto _ : state) e.Tick(1 / 30.f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_UpdateDispatch10k);

// A named message to an object with three components, one of which has the operation.
static void BM_NamedMessage(benchmark::State& state) {
  Engine e;
  GameObject* go = e.CreateGameObject("enemy");
  go->AddComponent<Waiter>();
  go->AddComponent<Ticker>();
  go->AddComponent<Waiter>();
  for (auto _ : state) go->SendMessage("ReceiveDamage", 1);
}
BENCHMARK(BM_NamedMessage);

// One frame in which 10 000 routines resume after a one-frame wait.
static void BM_RoutineResume10k(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < 10000; ++i) e.CreateGameObject("w")->AddComponent<Waiter>();
  e.Tick(1 / 30.f);
  for (auto _ : state) e.Tick(1 / 30.f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RoutineResume10k);

// Loading a scene file of 1000 objects (with a child each) and clearing it again.
static void BM_SceneLoad1000(benchmark::State& state) {
  namespace fs = std::filesystem;
  TypeOf<Ticker>();
  // A folder of this run's own: two runs side by side (two checkouts testing at once) would
  // otherwise write, load and remove the same files under each other.
  fs::path dir = fs::temp_directory_path() / ("velmora-bench-assets-" + std::to_string(getpid()));
  fs::create_directories(dir / "scenes");
  {
    std::ofstream f(dir / "scenes/00_big.json");
    f << R"({ "name": "Big", "objects": [)";
    for (int i = 0; i < 1000; ++i)
      f << (i ? "," : "") << R"({ "name": "o)" << i << R"(", "position": [)" << i
        << R"(, 0, 0], "components": [ { "type": "BenchTicker", "speed": 2 } ], "children": [ { "name": "c" } ] })";
    f << "] }";
  }
  const fs::path assets = Resources::AssetsDir();  // the game's, for the benchmarks after this
  Resources::SetAssetsDir(dir);
  Engine e;
  e.buildScenes = {"scenes/00_big.json"};
  for (auto _ : state) {
    if (!SceneLoader::LoadScene(e, "scenes/00_big.json")) {
      state.SkipWithError("load failed");
      break;  // the timer stops with the error: pausing it now would abort the run
    }
    state.PauseTiming();
    for (GameObject* r : std::vector<GameObject*>(e.roots())) e.Destroy(r);
    e.Tick(1 / 30.f);
    state.ResumeTiming();
  }
  Resources::SetAssetsDir(assets);
  fs::remove_all(dir);
}
BENCHMARK(BM_SceneLoad1000)->Unit(benchmark::kMillisecond);
