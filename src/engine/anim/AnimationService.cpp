#include "engine/anim/AnimationService.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace velmora {

AnimationService* AnimationService::Install(Engine& e) {
  if (auto* existing = e.GetService<AnimationService>()) return existing;
  auto* service = e.AddService<AnimationService>();
  for (Animator* a : e.FindObjectsOfType<Animator>())
    if (a->isActiveAndEnabled()) service->Register(a);
  return service;
}

void AnimationService::Register(Animator* animator) {
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimationService::Unregister(Animator* animator) {
  auto it = std::find(animators_.begin(), animators_.end(), animator);
  if (it == animators_.end()) return;
  // Events may switch animators off in the middle of the step; keep the indices valid.
  if (stepping_) *it = nullptr;
  else animators_.erase(it);
}

size_t AnimationService::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationService::AfterRoutines(float dt) {
  if (dt <= 0) return;  // paused: poses hold and no event fires
  stepping_ = true;
  // Index loop: an event may create objects whose animators register during the step.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (!a || a->gameObject->destroyed() || !a->isActiveAndEnabled()) continue;
    a->Advance(dt);
  }
  stepping_ = false;
  std::erase(animators_, nullptr);
}

}  // namespace velmora
