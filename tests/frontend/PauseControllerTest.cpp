// The pause: time stops and the panel shows, the panel's slider saves and turns the look at
// once, and a level never starts frozen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/LoadContext.h"
#include "engine/content/SceneLoader.h"
#include "engine/store/Store.h"
#include "engine/ui/Slider.h"
#include "frontend/FrontendComponents.h"
#include "frontend/PauseController.h"
#include "player/FirstPersonController.h"
#include "player/PlayerComponents.h"
#include "save/SavedDataManager.h"
#include "scene/SceneFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// A level's pause as content wires it: a hidden panel holding the slider, whose changes
// call SetNewSensibility, and the player's look.
class PauseTest : public SceneFixture {
 protected:

  // Makes the level without running a frame, so a test can still look at or change things before
  // the controller starts. Calling it again replaces the pointers below.
  void Build(bool withSettings = true) {
    if (withSettings) settings = engine.CreateGameObject("Managers")->AddComponent<SavedDataManager>();
    auto* fps = engine.CreateGameObject("Player")->AddComponent<FirstPersonController>();
    // Points into the controller component, so it is valid only while the player object lives.
    look = &fps->m_MouseLook;
    GameObject* panel = engine.CreateGameObject("PausePanel");
    panel->SetActive(false);
    slider = engine.CreateGameObject("SensibilitySlider", &panel->transform)->AddComponent<Slider>();
    slider->minValue = 0.02f;
    // Differs from every sensitivity the tests save or set (0.4, 0.6 and 0.3), so a check can tell
    // the slider's own value from one given to it.
    slider->value = 0.125f;
    GameObject* go = engine.CreateGameObject("Pause");
    pause = go->AddComponent<PauseController>();
    // These references are still unset while AddComponent runs; the tests run a frame after Build,
    // and by then they are in place.
    pause->pausePanel = panel;
    pause->sensibilitySlider = slider;
    pause->firstPersonController = fps;
    // The slider reaches the controller by the method's name, so renaming the method means
    // changing this string as well.
    slider->onValueChanged.AddCall(go, "SetNewSensibility");
  }
  bool PanelShown() const { return pause->pausePanel->activeSelf(); }

  // Stays null when Build is told to leave the settings out.
  SavedDataManager* settings = nullptr;
  MouseLook* look = nullptr;
  Slider* slider = nullptr;
  PauseController* pause = nullptr;
};
}  // namespace

TEST_F(PauseTest, PauseFreezesTimeAndShowsThePanelAndPressingAgainUndoesBoth) {
  Build();
  Frame();
  ASSERT_FALSE(PanelShown());

  pause->DoPause();
  EXPECT_EQ(engine.time.timeScale, 0);
  EXPECT_TRUE(PanelShown());
  double frozenAt = engine.time.time;
  Frame(5);
  // Exact equality is right here: at scale 0 a frame adds nothing to game time, so there is no
  // rounding to allow for.
  EXPECT_EQ(engine.time.time, frozenAt) << "game time stands while paused";
  EXPECT_GT(engine.time.unscaledTime, frozenAt) << "real time goes on";

  // The same call undoes the pause, so the number of calls matters: an odd number leaves the game
  // frozen, an even one running.
  pause->DoPause();
  EXPECT_EQ(engine.time.timeScale, 1);
  EXPECT_FALSE(PanelShown());
  Frame();
  EXPECT_GT(engine.time.time, frozenAt);
}

TEST_F(PauseTest, ALevelStartsRunningAndItsSliderShowsTheSavedSensitivity) {
  store.SaveFloat("Sensibility", 0.4f);
  for (float arrivingScale : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(arrivingScale);
    // Set before Build, so the level's first frame runs under the inherited scale and has to bring
    // 0 and 0.5 up to 1; arriving at 1 must change nothing.
    engine.time.timeScale = arrivingScale;  // a scene left frozen, or slowed
    Build();
    Frame();
    EXPECT_EQ(engine.time.timeScale, 1);
    // The slider began at 0.125, so 0.4 can only have come from the store, and it arrives although
    // the panel holding the slider is hidden.
    EXPECT_FLOAT_EQ(slider->value, 0.4f);
    EXPECT_FALSE(PanelShown());
    for (GameObject* root : std::vector<GameObject*>(engine.roots())) engine.Destroy(root);
    Frame();
  }
}

TEST_F(PauseTest, MovingTheSliderWhilePausedSavesItAndTurnsTheLookAtOnce) {
  Build();
  Frame();
  pause->DoPause();
  // The change event calls SetNewSensibility, which updates the store, the settings and both look
  // axes. No frame runs before the checks, so it must all happen within this call, even at scale
  // 0.
  slider->SetValue(0.6f);  // what a drag on the slider does
  EXPECT_FLOAT_EQ(store.LoadFloat("Sensibility"), 0.6f) << "in the store before the next frame";
  EXPECT_FLOAT_EQ(settings->sensibility, 0.6f);
  EXPECT_FLOAT_EQ(look->XSensitivity, 0.6f);
  EXPECT_FLOAT_EQ(look->YSensitivity, 0.6f);
  EXPECT_EQ(engine.time.timeScale, 0) << "still paused";
}

TEST_F(PauseTest, WithoutTheMenusSettingsThePauseAndTheLookStillWork) {
  Build(/*withSettings=*/false);
  Frame();
  EXPECT_FLOAT_EQ(slider->value, 0.125f) << "the slider keeps its own value";
  pause->DoPause();
  EXPECT_EQ(engine.time.timeScale, 0);
  slider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(look->XSensitivity, 0.3f);
  // Saving goes through the settings manager; without one the look still turns at the new rate but
  // nothing is stored.
  EXPECT_FALSE(store.Exists("Sensibility"));
}

TEST(PauseContent, TheLookReferenceMustNameAnObjectWithAFirstPersonController) {
  // Both registrations are needed for the loader to create components from their type names in the
  // JSON.
  RegisterFrontendComponents();
  RegisterPlayerComponents();
  const nlohmann::json pauseDesc = {
      {"name", "Pause"},
      {"components", {{{"type", "PauseController"}, {"firstPersonController", {{"ref", "/Player"}}}}}}};
  for (bool playerHasLook : {true, false}) {
    SCOPED_TRACE(playerHasLook);
    Engine engine;
    GameObject* player = engine.CreateGameObject("Player");
    if (playerHasLook) player->AddComponent<FirstPersonController>();
    LoadContext ctx(engine, "scenes/test.json");
    // The player is made in code and not by the loader, so it is listed as a root by hand for
    // "/Player" to be found.
    ctx.roots = {player};
    GameObject* go = SceneLoader::BuildObject(pauseDesc, nullptr, ctx);
    if (playerHasLook) {
      // BuildObject leaves the reference open, and it is filled in here, once the objects it may
      // name exist.
      ctx.RunDeferred();
      EXPECT_EQ(go->GetComponent<PauseController>()->firstPersonController.get(),
                player->GetComponent<FirstPersonController>());
    } else {
      // The error has to point at the exact field: component 0 of the description, then the
      // field's name. If nothing is thrown, ADD_FAILURE marks the case as failed.
      try {
        ctx.RunDeferred();
        ADD_FAILURE() << "loaded";
      } catch (const ContentError& e) {
        EXPECT_EQ(e.jsonPath, "/components/0/firstPersonController");
        EXPECT_EQ(e.reason, "object \"/Player\" has no FirstPersonController");
      }
    }
  }
}
