#pragma once
#include <cstdint>

namespace velmora {

// Game clock of one engine. Scaled values stop at timeScale 0; unscaled ones do not.
struct Time {
  double time = 0;                 // scaled seconds since start
  float deltaTime = 0;             // scaled seconds of this frame
  float unscaledDeltaTime = 0;     // real (or fixed headless) seconds of this frame
  double unscaledTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;    // fixed step, scaled seconds
  int64_t frameCount = 0;
  int targetFrameRate = 60;        // frames per second the window caps to; -1 uncapped
  double fixedAccumulator = 0;
};

}  // namespace velmora
