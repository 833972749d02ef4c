// The floor under every windowed frame: the window cleared to its sky and swapped, with the
// (empty) overlay frame, through the real renderer. Run it under Xvfb on the software
// renderer beside bench/render_level1.sh (which runs it too) to quote a level's frame as a
// multiple of it: LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24'
// build/release/bench/velmora_bench --benchmark_filter=Windowed
// Where no window can be opened it reports why and measures nothing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchStats.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderService.h"

using namespace velmora;

static void BM_WindowedEmptyFrame(benchmark::State& state) {
  RegisterRenderComponents();
  EngineOptions options;
  options.headless = false;
  Engine e{options};
  RenderService* service = RenderService::Install(e);
  if (!service) {
    state.SkipWithError(("no window: " + RenderService::LastError()).c_str());
    return;
  }
  e.time.targetFrameRate = 0;  // no cap: its sleep is not in the figure anyway
  e.CreateGameObject("Camera")->AddComponent<Camera>();
  e.Tick(1 / 30.0f);
  std::vector<double> frames;
  for (auto _ : state) {
    e.Tick(1 / 30.0f);
    const double ms = service->lastRenderMilliseconds;
    state.SetIterationTime(ms / 1000);
    frames.push_back(ms);
  }
  state.counters["p50_ms"] = Percentile(frames, 50);
  state.counters["p99_ms"] = Percentile(frames, 99);
}
BENCHMARK(BM_WindowedEmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
