/*
 * Sets up an engine with the game's services but no window, loads scenes into it and times its
 * frames for the benchmarks. The constructor installs everything, a load call must then succeed
 * before frames are measured, and the destructor removes the temporary save folder.
 */
#include "HeadlessGame.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BenchStats.h"
#include "app/Game.h"
#include "player/HealthController.h"
#include "engine/render/RenderService.h"
#include "engine/store/StoreService.h"

namespace velmora {

namespace fs = std::filesystem;

// The process id in the folder name keeps benchmark processes running at the same time apart.
HeadlessGame::HeadlessGame() : saveDir_(fs::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()))) {
  options_.headless = true;
  options_.saveDir = saveDir_.string();
  engine_ = std::make_unique<Engine>(EngineOptions{});
  Engine& e = *engine_;
  auto* store = e.AddService<StoreService>(Store::Memory{});
  e.ProvideAs<Store>(&store->store);
  RenderService::Install(e);
  InstallGameServices(e, options_);
}

HeadlessGame::~HeadlessGame() {
  // Members are destroyed only after this body, so without the reset the engine would still be
  // alive while its save folder is deleted.
  engine_.reset();
  fs::remove_all(saveDir_);
}

bool HeadlessGame::LoadMenu() {
  if (!engine_->LoadSceneImmediately(0)) return false;
  engine_->Tick(DT);
  return true;
}

// Walks the log backwards, so the newest error wins.
std::string HeadlessGame::LastError() const {
  for (auto it = engine_->log.lines().rbegin(); it != engine_->log.lines().rend(); ++it)
    if (it->level == Log::Level::Error) return it->text;
  return "no error logged";
}

// The level is not tried if the menu fails. On false the caller must return without measuring.
bool HeadlessGame::StartLevel(int buildIndex, benchmark::State& state) {
  if (!LoadMenu() || !LoadLevel(buildIndex)) {
    state.SkipWithError(("level " + std::to_string(buildIndex) + " did not load: " + LastError()).c_str());
    return false;
  }
  engine_->Tick(DT);
  return true;
}

void HeadlessGame::MeasureUnhurtFrames(benchmark::State& state, const std::function<void()>& afterEach) {
  auto* health = engine_->FindObjectOfType<HealthController>();
  std::vector<double> frames;
  for (auto _ : state) {
    // Renewed before every tick and outside the clock.
    if (health) health->isInvulnerable = true;
    auto start = Clock::now();
    engine_->Tick(DT);
    double ms = Milliseconds(Clock::now() - start);
    // Manual time is given in seconds, so a 20 ms frame is reported as 0.02; the benchmark has to
    // be registered with UseManualTime for it to count.
    state.SetIterationTime(ms / 1000);
    frames.push_back(ms);
    afterEach();
  }
  state.counters["p50_ms"] = Percentile(frames, 50);
  state.counters["p90_ms"] = Percentile(frames, 90);
}

}  // namespace velmora
