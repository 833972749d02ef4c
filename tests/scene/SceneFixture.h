#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationService.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/fx/FxService.h"
#include "engine/fx/Vibration.h"
#include "engine/nav/NavMeshService.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/RenderService.h"
#include "engine/store/Store.h"
#include "save/SavedDataManager.h"

namespace velmora::test {

using JOURNAL = AudioService::JournalEntry::KIND;

// A game scene for a test: an engine with an in-memory save store, built in code by the test
// (or loaded from content, see GameSceneFixture), stepped at the program's fixed headless frame
// time, with its log and its audio journal at hand. Nothing runs before the first Frame, so a
// test sets fields and flags first.
class SceneFixture : public ::testing::Test {
 public:  // table-driven cases reach the helpers through the fixture
  static constexpr float kDt = 1 / 30.f;  // the program's headless frame

  SceneFixture() { engine.ProvideAs<Store>(&store); }
  // The settings manager's static must not outlive this test's engine.
  ~SceneFixture() override { SavedDataManager::dataManagerInstance = nullptr; }

  // The engine services a level uses, headless as the program runs them: physics, navigation,
  // animation, audio (whose journal records every play), rendering and camera shake.
  void InstallEngineServices() {
    PhysicsService::Install(engine);
    NavMeshService::Install(engine);
    AnimationService::Install(engine);
    audio = AudioService::Install(engine);
    RenderService::Install(engine);
    FxService::Install(engine);
    Vibration::ClearJournal();
  }

  // Loads the scene of a build index from content at once (the scene loader must be
  // installed); a failure carries the whole log.
  ::testing::AssertionResult LoadScene(int buildIndex) {
    if (engine.LoadSceneImmediately(buildIndex)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "scene " << buildIndex << " did not load:\n" << LogText();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(kDt);
  }
  // The whole frames nearest to `seconds` (unscaled: a paused game's frames count too).
  void RunSeconds(float seconds) { Frame(static_cast<int>(std::lround(seconds / kDt))); }
  // Runs frames until the condition holds; false if it has not within maxSeconds. `eachFrame`
  // runs after every frame (a test's watcher).
  bool RunUntil(const std::function<bool()>& done, float maxSeconds = 30,
                const std::function<void()>& eachFrame = {}) {
    for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
      if (done()) return true;
      Frame();
      if (eachFrame) eachFrame();
    }
    return done();
  }
  double Now() const { return engine.time.time; }

  // Every object of the scene, inactive ones too, each parent before its children.
  std::vector<GameObject*> AllObjects() const {
    std::vector<GameObject*> all;
    std::vector<Transform*> todo;
    for (GameObject* root : engine.roots()) todo.push_back(&root->transform);
    while (!todo.empty()) {
      Transform* t = todo.back();
      todo.pop_back();
      all.push_back(t->gameObject);
      for (Transform* child : t->children()) todo.push_back(child);
    }
    return all;
  }

  // Log lines that read exactly `line`, and the whole log for a failure's message.
  size_t LogCount(std::string_view line) const { return engine.log.Count(line); }
  std::string LogText() const {
    std::string all;
    for (const auto& l : engine.log.lines()) all += l.text + "\n";
    return all;
  }
  // The audio journal (InstallEngineServices or the game's services install it): one-shots of
  // a clip, and plays of a clip (of any, without one).
  size_t Played(std::string_view clip) const { return audio->Count(JOURNAL::oneshot, clip); }
  size_t Plays(std::string_view clip = {}) const { return audio->Count(JOURNAL::play, clip); }

  Store store{Store::Memory{}};  // outlives the engine
  Engine engine;
  AudioService* audio = nullptr;
};

}  // namespace velmora::test
