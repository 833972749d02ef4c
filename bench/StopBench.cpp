// Costs of a fight as the game runs it, headless: level 1 with every component, physics, the
// crowd and the animators, and N zombies chasing the player at the courtyard stop; and the
// loads of levels 1 and 2, navmesh included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "CourtyardFight.h"
#include "HeadlessGame.h"
#include "LevelLoad.h"
#include "engine/nav/NavMeshService.h"

using namespace velmora;

namespace {

}  // namespace

// One frame (1/30 s) of the courtyard stop with N zombies chasing. Counters: the median and
// 90th percentile frame, the median per zombie, how many the crowd moves and how many walk.
static void BM_CourtyardStopChasingZombies(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  CourtyardFight fight(zombies);
  if (!fight.error.empty()) {
    state.SkipWithError(fight.error.c_str());
    return;
  }
  MeasureChaseFrames(state, fight, zombies);
  state.counters["on_navmesh"] = fight.OnNavMesh();
  if (fight.Alive() != zombies) state.SkipWithError("a zombie was lost during the run");
}
BENCHMARK(BM_CourtyardStopChasingZombies)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->UseManualTime()->Unit(benchmark::kMillisecond);

namespace velmora {

void MeasureLevelLoad(benchmark::State& state, int buildIndex) {
  HeadlessGame game;
  if (!game.LoadMenu()) {
    state.SkipWithError(("the menu did not load: " + game.LastError()).c_str());
    return;
  }
  auto* nav = game.engine().GetService<NavMeshService>();
  std::vector<double> loads, builds;
  for (auto _ : state) {
    int buildsBefore = nav->buildCount();
    auto start = Clock::now();
    bool loaded = game.LoadLevel(buildIndex);
    double ms = Milliseconds(Clock::now() - start);
    state.SetIterationTime(ms / 1000);
    if (!loaded || nav->buildCount() == buildsBefore || !nav->hasNavMesh()) {
      state.SkipWithError(("level " + std::to_string(buildIndex) + " did not load: " + game.LastError()).c_str());
      break;
    }
    loads.push_back(ms);
    builds.push_back(nav->lastBuildMilliseconds());
    state.PauseTiming();
    game.LoadMenu();  // back to where the button is
    state.ResumeTiming();
  }
  state.counters["p50_ms"] = Percentile(loads, 50);
  state.counters["first_ms"] = loads.empty() ? 0 : loads.front();
  state.counters["navmesh_ms"] = Percentile(builds, 50);
}

}  // namespace velmora

static void BM_LoadLevelOne(benchmark::State& state) { MeasureLevelLoad(state, 1); }
BENCHMARK(BM_LoadLevelOne)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_LoadLevelTwo(benchmark::State& state) { MeasureLevelLoad(state, 2); }
BENCHMARK(BM_LoadLevelTwo)->UseManualTime()->Unit(benchmark::kMillisecond);
