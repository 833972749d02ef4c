#pragma once
#include "engine/core/Engine.h"

namespace velmora {

// What the end-panel and menu buttons call: every scene change goes through the LevelLoader.
class ButtonController : public Component {
 public:
  static constexpr const char* kTypeName = "ButtonController";

  void GoToMenu();
  void GoToLevel(int levelIndex);
  void RetryLevel();
  void NextLevel();

  static void Describe(TypeBuilder<ButtonController>& t);

 private:
  void Load(int sceneIndex);
};

}  // namespace velmora
