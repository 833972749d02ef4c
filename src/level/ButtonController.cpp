#include "level/ButtonController.h"

#include "frontend/LevelLoader.h"

namespace velmora {

namespace {
constexpr int kMenuScene = 0;
constexpr int kLastLevel = 5;
}  // namespace

void ButtonController::Describe(TypeBuilder<ButtonController>& t) {
  t.Operation("GoToMenu", &ButtonController::GoToMenu);
  t.Operation("GoToLevel", &ButtonController::GoToLevel);
  t.Operation("RetryLevel", &ButtonController::RetryLevel);
  t.Operation("NextLevel", &ButtonController::NextLevel);
}

void ButtonController::Load(int sceneIndex) {
  // A scene run without the menu before it has no loader; there is nowhere to go then.
  if (LevelLoader::instance) LevelLoader::instance->LoadLevel(sceneIndex);
}

void ButtonController::GoToMenu() {
  gameObject->engine().time.timeScale = 1;  // leaving a paused level
  Load(kMenuScene);
}

void ButtonController::GoToLevel(int levelIndex) { Load(levelIndex); }

void ButtonController::RetryLevel() { Load(gameObject->engine().activeSceneIndex); }

void ButtonController::NextLevel() {
  Engine& e = gameObject->engine();
  int current = e.activeSceneIndex;
  int next = current == kLastLevel ? kMenuScene : current + 1;
  // A build that does not ship the next level yet goes back to the menu rather than leaving
  // the button dead on the win panel.
  if (!e.HasScene(next)) next = kMenuScene;
  Load(next);
}

}  // namespace velmora
