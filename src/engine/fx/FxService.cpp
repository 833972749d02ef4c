/*
 * Takes the last shake offset off in PollInput and puts a new one on in EndOfFrame; shaken_
 * remembers which shaker carries it in between. Install opens a rumble device unless the run is
 * headless, and Rumble returns false without one. The destructor closes the device before it shuts
 * down SDL's haptic subsystem.
 */
#include "engine/fx/FxService.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/fx/CameraShaker.h"

namespace velmora {

FxService::FxService(Engine& e) : EngineService(e) {}

FxService::~FxService() {
  if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
  if (hapticSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

FxService* FxService::Install(Engine& e) {
  if (auto* existing = e.GetService<FxService>()) return existing;
  auto* service = e.AddService<FxService>();
  if (!e.options.headless) service->OpenHaptic();
  return service;
}

void FxService::OpenHaptic() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    engine.log.Info(std::string("No rumble: ") + SDL_GetError());
    return;
  }
  hapticSubsystem_ = true;
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) haptic_ = h;
    else SDL_HapticClose(h);
  }
}

bool FxService::Rumble(int durationMs) {
  if (!haptic_ || durationMs <= 0) return false;
  return SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), 0.75f, static_cast<Uint32>(durationMs)) == 0;
}

void FxService::PollInput() {
  // Uses the remembered shaker rather than Instance(), which may name a different one by now.
  if (CameraShaker* s = shaken_.get()) s->RemoveOffset();
  shaken_ = nullptr;
}

void FxService::EndOfFrame() {
  CameraShaker* shaker = CameraShaker::Instance();
  if (!shaker) return;
  shaker->Step(engine.time.deltaTime);
  shaker->ApplyOffset();
  shaken_ = shaker;
}

}  // namespace velmora
