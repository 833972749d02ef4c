/*
 * Keeps one loader in a static pointer and runs scene loads as routines on it. LoadLevel starts
 * the routine, which begins the load, triggers the overlay, then turns the sprite once a frame
 * until the operation reports that it is done.
 */
#include "frontend/LevelLoader.h"

#include "engine/anim/Animator.h"
#include "engine/core/SurvivingInstance.h"

namespace velmora {

LevelLoader* LevelLoader::instance = nullptr;

void LevelLoader::Describe(TypeBuilder<LevelLoader>& t) {
  t.Field("loadingSprite", &LevelLoader::loadingSprite);
  t.Field("degreesToRotate", &LevelLoader::degreesToRotate);
  t.Operation("LoadLevel", &LevelLoader::LoadLevel);
}

void LevelLoader::Start() {
  CheckDuplicates();
  anim = GetComponent<Animator>();
}

void LevelLoader::OnDestroy() { SurvivingInstance::Release(instance, this); }

void LevelLoader::CheckDuplicates() { SurvivingInstance::Claim(instance, this); }

void LevelLoader::LoadLevel(int sceneIndex) { StartRoutine(LoadAsynchronously(sceneIndex)); }

Routine LevelLoader::LoadAsynchronously(int sceneIndex) {
  std::shared_ptr<AsyncOperation> operation = gameObject->engine().LoadSceneAsync(sceneIndex);
  if (anim) anim->SetTrigger("show");
  for (;;) {
    // Tested before the turn and the wait, so a finished load hides the overlay without another
    // frame's spin.
    if (operation->isDone) {
      if (anim) anim->SetTrigger("hide");
      co_return;
    }
    RotateSprite();
    // Hands the frame back to the engine; without it the loop would hold up the very frames it is
    // waiting through.
    co_await NextFrame{};
  }
}

void LevelLoader::RotateSprite() {
  // At 90 degrees per second, a frame of 0.02 s adds 1.8 degrees about z.
  rotationEuler = rotationEuler + Vector3(0, 0, 1) * degreesToRotate * gameObject->engine().time.deltaTime;
  if (loadingSprite) loadingSprite->transform.SetRotation(Quaternion::Euler(rotationEuler));
}

}  // namespace velmora
