#pragma once
#include <vector>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/CampaignReport.h"
#include "app/CommandLine.h"
#include "app/FrameStats.h"

namespace velmora {

class AutoplayBot;
class Engine;

// One run of the program: sets up the engine and its services for the command line, loads
// the menu (and the asked-for level), runs frames until the end, and reports.
class Game {
 public:
  explicit Game(CommandLine options);
  ~Game();
  int Run();

  // How the run ended, for the exit code and --stats.
  enum class OUTCOME { none, won, lost, outOfTime, quit };

 private:
  void FallBackToDemo(const std::string& why);
  bool SetUpEngine();
  void Loop();
  int Report();

  CommandLine options_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AutoplayBot> bot_;  // --autoplay: plays before each frame
  FrameStats stats_;        // work per frame, the frame cap's sleep left out
  FrameStats renderStats_;  // windowed: the render step alone
  FrameStats drawCallStats_, triangleStats_;  // windowed: what each rendered frame drew
  CampaignReport campaign_;  // --campaign --stats: a row per level
  OUTCOME outcome_ = OUTCOME::none;
  // For --stats: when the ride stopped at each stop and when it set off again (game seconds).
  struct StopTimes { double arrived = 0, cleared = -1; };
  std::vector<StopTimes> stops_;
  int lastMovementState_ = -1;
  void NoteStops();
  bool demo_ = false;
  bool failed_ = false;  // the asked-for level or screenshot could not be made: exit 1
  std::optional<std::chrono::steady_clock::time_point> lastFrame_;
};

// Registers every component type of the game with the content loader.
void RegisterAllComponents();
// Installs input, UI events, audio, physics, navigation, animation, effects and the platform
// stand-ins on an engine that has its window (or headless twin) and store, then the content.
void InstallGameServices(Engine& e, const CommandLine& options);

}  // namespace velmora
