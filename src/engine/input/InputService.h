#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/input/InputEvent.h"

union SDL_Event;

namespace velmora {

class SdlInputSource;

// Feeds Input once per frame in the input step. Windowed, SDL's events (handed over by
// the render service) come first; ScriptedInput's queue applies in every mode, so tests
// and the autoplay bot drive the same code path as a player.
class InputService : public EngineService {
 public:
  // Installs once per engine (a second call returns the first); windowed, it listens to
  // the render service's SDL events, so install the render service first.
  static InputService* Install(Engine& e);

  explicit InputService(Engine& e);
  ~InputService() override;
  void PollInput() override;

  // Windowed: one SDL event, kept for the next input step.
  void HandleSdlEvent(const SDL_Event& e);

 private:
  std::unique_ptr<SdlInputSource> sdl_;
  std::vector<InputEvent> pending_;
  bool padsInit_ = false;
};

}  // namespace velmora
