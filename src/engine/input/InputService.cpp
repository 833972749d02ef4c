#include "engine/input/InputService.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/RenderService.h"

namespace velmora {

InputService* InputService::Install(Engine& e) {
  if (auto* existing = e.GetService<InputService>()) return existing;
  auto* service = e.AddService<InputService>();
  if (!e.options.headless) {
    if (auto* render = e.GetService<RenderService>()) {
      service->sdl_ = std::make_unique<SdlInputSource>();
      // Gamepads are optional: without the subsystem the game plays on keys, mouse and touch.
      if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) service->padsInit_ = true;
      else e.log.Warning(std::string("InputService: no gamepads (") + SDL_GetError() + ")");
      render->AddEventListener([service](const SDL_Event& ev) { service->HandleSdlEvent(ev); });
    } else {
      e.log.Warning("InputService: no render service, so only scripted input reaches the game");
    }
  }
  return service;
}

InputService::InputService(Engine& e) : EngineService(e) {
  // Input is process-wide; a new engine starts from a clean slate.
  Input::Reset();
  ScriptedInput::Clear();
}

InputService::~InputService() {
  sdl_.reset();  // closes the pads before their subsystem goes
  if (padsInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  Input::Reset();
  ScriptedInput::Clear();
}

void InputService::HandleSdlEvent(const SDL_Event& e) {
  if (sdl_) sdl_->Translate(e, pending_);
}

void InputService::PollInput() {
  std::vector<InputEvent> events = std::move(pending_);
  pending_.clear();
  std::vector<InputEvent> scripted = ScriptedInput::TakeQueued();
  events.insert(events.end(), scripted.begin(), scripted.end());
  Input::ApplyFrame(events);
}

}  // namespace velmora
