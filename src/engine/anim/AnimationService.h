#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/EngineService.h"

namespace velmora {

class Animator;

// Advances every enabled animator of active objects once per frame, after the routines,
// in scaled time. At time scale 0 nothing advances and no event fires.
class AnimationService : public EngineService {
 public:
  explicit AnimationService(Engine& e) : EngineService(e) {}
  // Adds the service (one per engine; the same in headless and windowed runs) and takes on
  // the animators that are already enabled. Returns the existing one if installed.
  static AnimationService* Install(Engine& e);

  void AfterRoutines(float dt) override;

  // Called by Animator::OnEnable / OnDisable.
  void Register(Animator* animator);
  void Unregister(Animator* animator);
  size_t animatorCount() const;

 private:
  std::vector<Animator*> animators_;  // null slots are removed after the step
  bool stepping_ = false;
};

}  // namespace velmora
