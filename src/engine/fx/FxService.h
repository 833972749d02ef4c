#pragma once

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace velmora {

class CameraShaker;

// Runs the camera shake around the frame and holds the rumble device.
// PollInput (start of a frame): the shake offset comes off, so game code sees the rest pose.
// EndOfFrame: the shakes advance by the frame's scaled time and the offset goes on for the
// render. Windowed runs open the first haptic device SDL finds; headless runs never touch SDL.
class FxService : public EngineService {
 public:
  explicit FxService(Engine& e);
  ~FxService() override;
  // Adds the service (one per engine) and, when windowed, looks for a rumble device.
  static FxService* Install(Engine& e);

  void PollInput() override;
  void EndOfFrame() override;

  // Rumbles for durationMs; false when there is no device that can.
  bool Rumble(int durationMs);
  bool hasRumble() const { return haptic_ != nullptr; }

 private:
  void OpenHaptic();
  Ref<CameraShaker> shaken_;
  void* haptic_ = nullptr;  // SDL_Haptic, kept out of this header
  bool hapticSubsystem_ = false;
};

}  // namespace velmora
