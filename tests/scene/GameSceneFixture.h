#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/EventSystemService.h"
#include "scene/SceneFixture.h"

namespace velmora::test {

// What a level needs to load from content and ride its path, and no more: headless
// rendering, UI events, physics, navigation, every game component and the scene loader (no
// audio device, adverts or games service; a test adds animation or audio where its fight
// needs them).
inline void InstallLevelServices(Engine& engine) {
  RenderService::Install(engine);
  EventSystemService::Install(engine);
  PhysicsService::Install(engine);
  NavMeshService::Install(engine);
  RegisterAllComponents();
  SceneLoader::Install(engine);
}

// A scene fixture with the program's services, headless, so the game's scenes load from
// content as the program loads them. The platform stand-ins keep their state in a scratch
// folder of this test, removed after it. Tests that link velmora_app use it.
class GameSceneFixture : public SceneFixture {
 public:
  GameSceneFixture() {
    std::filesystem::remove_all(dir);
    options.headless = true;
    options.saveDir = dir.string();
    RenderService::Install(engine);
    InstallGameServices(engine, options);
    audio = engine.GetService<AudioService>();
  }
  ~GameSceneFixture() override {
    ScriptedInput::Clear();
    std::filesystem::remove_all(dir);
  }

  // ctest runs each case as its own process, so the process id tells the folders apart.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("velmora-scene-" + std::to_string(::getpid()));
  CommandLine options;
};

}  // namespace velmora::test
