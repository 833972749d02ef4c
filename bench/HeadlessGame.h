#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"

namespace benchmark {
class State;
}

namespace velmora {

// The program's engine, headless, for benchmarks: the store in memory, the window's headless
// twin, then every game service and the content exactly as the program installs them.
class HeadlessGame {
 public:
  static constexpr float DT = 1 / 30.0f;

  HeadlessGame();
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;

  Engine& engine() { return *engine_; }

  // The menu, whose managers wake in its first frame, as when the program starts.
  bool LoadMenu();
  bool LoadLevel(int buildIndex) { return engine_->LoadSceneImmediately(buildIndex); }
  bool LoadLevelOne() { return LoadLevel(1); }
  // The menu, then the level and its first frame, as a player reaches it; false, with the
  // benchmark skipped and the error named, where either does not load.
  bool StartLevel(int buildIndex, benchmark::State& state);
  // Times one frame (DT) per iteration with the player unhurt, calls `afterEach` after each,
  // and sets the counters p50_ms and p90_ms.
  void MeasureUnhurtFrames(benchmark::State& state, const std::function<void()>& afterEach);
  // The last error in the engine's log.
  std::string LastError() const;

 private:
  std::filesystem::path saveDir_;
  CommandLine options_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace velmora
