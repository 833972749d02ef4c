#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/input/InputEvent.h"

namespace velmora {

// Turns SDL's window events into InputEvents: fingers (normalised, top-left origin) and
// the mouse (window points, top-left origin) become pixels with a bottom-left origin;
// SDL's finger ids become small ids, the lowest free one first. Mouse events that SDL
// makes up from touches, and touches made up from the mouse, are dropped, so a finger
// is never also the mouse pointer. Gamepads are opened through SDL's game controller API as
// they are plugged in (SDL reports those present at start the same way) and closed as they go.
class SdlInputSource {
 public:
  ~SdlInputSource();
  // Appends the events that `e` stands for (none for most SDL events).
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out);

 private:
  int FingerIdFor(SDL_FingerID sdlId, bool create);
  void FreeFinger(SDL_FingerID sdlId);
  struct Finger {
    SDL_FingerID sdl;
    int id;
  };
  std::vector<Finger> fingers_;
  std::vector<SDL_GameController*> pads_;
};

}  // namespace velmora
