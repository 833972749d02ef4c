#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"

namespace velmora {

class Animator;

// Every change of scene goes through here: the new scene loads asynchronously while an
// overlay with a spinning sprite shows. Lives on the menu's managers and survives scenes.
class LevelLoader : public Component {
 public:
  static constexpr const char* kTypeName = "LevelLoader";

  static LevelLoader* instance;        // the surviving loader
  Ref<Animator> anim;                  // own object's; triggers "show" and "hide"
  Ref<GameObject> loadingSprite;       // spins while a load runs
  float degreesToRotate = 90;          // spin speed, degrees per second

  void Start() override;
  void OnDestroy() override;

  void LoadLevel(int sceneIndex);

  static void Describe(TypeBuilder<LevelLoader>& t);

 private:
  void CheckDuplicates();
  Routine LoadAsynchronously(int sceneIndex);
  void RotateSprite();

  Vector3 rotationEuler;  // degrees; never reset, so each load spins on from the last
};

}  // namespace velmora
