#pragma once
#include <string>

namespace velmora {

// How the program runs the ad network and the games service.
struct PlatformOptions {
  bool offline = false;  // both behave as with no network: nothing loads, sign-in and reports fail
  std::string saveDir;   // the game's save directory; the games service keeps its store beside
                         // it in <saveDir>/games-service/. Empty: an in-memory store (tests).
  bool headless = true;  // no drawing; the same timing and results
};

}  // namespace velmora
