// Scene changes through the loading overlay: show, spin, hide, and the surviving loader.
#include <gtest/gtest.h>

#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "frontend/LevelLoader.h"
#include "scene/SceneFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class LevelLoaderTest : public SceneFixture {
 protected:
  void SetUp() override {
    AnimationService::Install(engine);
    engine.buildScenes = {"menu", "level"};
    engine.sceneBuilder = [this](Engine& e, int index) {
      e.CreateGameObject(index == 0 ? "MenuMarker" : "LevelMarker");
      if (index == 0) MakeLoader();
      return true;
    };
    ASSERT_TRUE(engine.LoadSceneImmediately(0));
    Frame();
    ASSERT_NE(LevelLoader::instance, nullptr);
    loader = LevelLoader::instance;
  }
  // The menu's loader: an animator with the overlay's controller and a spinner to turn.
  LevelLoader* MakeLoader() {
    GameObject* go = engine.CreateGameObject("Loader");
    GameObject* overlay = engine.CreateGameObject("Overlay", &go->transform);
    GameObject* spinner = engine.CreateGameObject("Spinner", &overlay->transform);
    engine.SuspendAwake();
    auto* anim = go->AddComponent<Animator>();
    anim->controller.asset = AnimatorController::Load("animators/loading.json");
    auto* l = go->AddComponent<LevelLoader>();
    l->loadingSprite = spinner;
    engine.ResumeAwake();
    engine.AwakeTree(go);
    return l;
  }
  float SpinnerAngle() { return loader->loadingSprite->transform.rotation().eulerAngles().z; }
  Animator* anim() { return loader->GetComponent<Animator>(); }

  LevelLoader* loader = nullptr;
};
}  // namespace

TEST_F(LevelLoaderTest, OverlayShowsWhileLoadingAndHidesWhenDone) {
  loader->LoadLevel(1);
  EXPECT_NE(engine.Find("MenuMarker"), nullptr);
  Frame();  // the new scene replaces the old at the end of this frame
  EXPECT_NE(engine.Find("LevelMarker"), nullptr);
  EXPECT_TRUE(anim()->IsInState("shown"));
  // It spins in the frame of the call and in the frame the scene is replaced, before the
  // routine sees the load done.
  EXPECT_NEAR(SpinnerAngle(), 2 * 90 * kDt, 1e-3f);
  Frame();  // the routine sees done and fires "hide"
  Frame();
  EXPECT_TRUE(anim()->IsInState("hidden"));
  EXPECT_NEAR(SpinnerAngle(), 2 * 90 * kDt, 1e-3f) << "no spin after the load";
  EXPECT_EQ(LevelLoader::instance, loader) << "the loader survives the change";
}

TEST_F(LevelLoaderTest, SpinContinuesFromTheLastLoadAndStopsWhenPaused) {
  loader->LoadLevel(1);
  Frame(3);
  float afterFirst = SpinnerAngle();
  engine.time.timeScale = 0;
  Frame();
  loader->LoadLevel(1);
  Frame(3);
  EXPECT_NEAR(SpinnerAngle(), afterFirst, 1e-3f) << "scaled frame time is zero when paused";
  EXPECT_EQ(engine.sceneLoads, 3) << "the load still goes ahead";
  engine.time.timeScale = 1;
  Frame();
  loader->LoadLevel(1);
  Frame(3);
  EXPECT_NEAR(SpinnerAngle(), afterFirst + 2 * 90 * kDt, 1e-3f) << "continues from where it stopped";
}

TEST_F(LevelLoaderTest, LoadDoneAtOnceShowsAndHidesInOneFrameWithoutSpinning) {
  loader->LoadLevel(9);  // no such scene: the engine reports the load done at once
  EXPECT_NEAR(SpinnerAngle(), 0, 1e-3f);
  Frame(3);
  EXPECT_TRUE(anim()->IsInState("hidden"));
  EXPECT_NE(engine.Find("MenuMarker"), nullptr) << "the current scene stays";
}

TEST_F(LevelLoaderTest, ReturningToTheMenuBringsACopyThatDestroysItself) {
  loader->LoadLevel(1);
  Frame(3);
  loader->LoadLevel(0);
  Frame(3);
  EXPECT_NE(engine.Find("MenuMarker"), nullptr);
  EXPECT_EQ(LevelLoader::instance, loader);
  EXPECT_EQ(engine.FindObjectsOfType<LevelLoader>().size(), 1u);
}
