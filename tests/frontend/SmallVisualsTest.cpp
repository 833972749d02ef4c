/*
 * Builds each small visual script by hand on a bare object in an empty engine, steps a chosen
 * number of frames, and reads back what the script wrote: a texture offset, a rotation, a scale, a
 * text or a shown plate. Time-driven scripts are stepped again with the time scale at zero, to
 * tell those that follow game time from the one that follows real frame time. Components need a
 * frame before their first check where their start-up work matters. The screen size and the GUI
 * journal are static and outlive the engine, so tests that use them save and restore the one and
 * clear the other.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystemService.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/render/Camera.h"
#include "frontend/DangerCaptions.h"
#include "frontend/FPSDisplay.h"
#include "frontend/FrontendComponents.h"
#include "frontend/JustRotate.h"
#include "frontend/PressedBtn.h"
#include "frontend/SliderValuePass.h"
#include "frontend/UVDisplacement.h"

using namespace velmora;

namespace {

// Googletest builds a new fixture for each test, so objects, the clock and the time scale start
// fresh and a test may end with the time scale at zero.
class SmallVisualsTest : public ::testing::Test {
 protected:
  SmallVisualsTest() { RegisterFrontendComponents(); }
  void Frames(int n, float dt = 1 / 30.f) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  Engine engine;
};

}  // namespace

TEST_F(SmallVisualsTest, UVDisplacementFollowsGameTimeAndHoldsWhilePaused) {
  GameObject* go = engine.CreateGameObject("Water");
  auto* renderer = go->AddComponent<MeshRenderer>();
  auto* uv = go->AddComponent<UVDisplacement>();
  uv->ScrollX = 0.5f;
  uv->ScrollY = -2;
  Frames(30);
  // The clock is read back instead of computed as 30 / 30, so the expected offset carries the same
  // accumulated rounding as the engine's time.
  float t = static_cast<float>(engine.time.time);
  EXPECT_NEAR(renderer->textureOffset.x, t * 0.5f, 1e-5f);
  EXPECT_NEAR(renderer->textureOffset.y, t * -2, 1e-5f);
  engine.time.timeScale = 0;
  Vector2 held = renderer->textureOffset;
  Frames(10);
  EXPECT_EQ(renderer->textureOffset, held);
  engine.time.timeScale = 1;
  // One running frame adds one step to t, which also shows that the ten paused frames added
  // nothing to be caught up.
  Frames(1);
  EXPECT_NEAR(renderer->textureOffset.x, (t + 1 / 30.f) * 0.5f, 1e-5f);
}

TEST_F(SmallVisualsTest, JustRotateTurnsFifteenDegreesASecondAboutItsOwnZ) {
  GameObject* go = engine.CreateGameObject("Spinner");
  go->transform.localRotation = Quaternion::Euler(30, 0, 0);  // its own z is tilted
  go->AddComponent<JustRotate>();
  Frames(60, 0.1f);  // 6 seconds: 90 degrees
  // The spin stands on the right of the tilt, which turns about the object's own z; the other
  // order would turn about the parent's z and end in a different pose.
  Quaternion expected = Quaternion::Euler(30, 0, 0) * Quaternion::AngleAxis(90, Vector3::forward());
  EXPECT_LT(Quaternion::Angle(go->transform.localRotation, expected), 0.05f);
  engine.time.timeScale = 0;
  Quaternion held = go->transform.localRotation;
  Frames(5, 0.1f);
  EXPECT_LT(Quaternion::Angle(go->transform.localRotation, held), 1e-4f);
}

TEST_F(SmallVisualsTest, PressedBtnSwellsItsIconOnPressAndHoverAndRestoresOnExit) {
  EventSystemService* events = EventSystemService::Install(engine);
  (void)events;
  // Screen's size is static, so it is put back at the end or later tests in the same process would
  // run at this one's size.
  int savedW = Screen::width, savedH = Screen::height;
  Screen::width = 1920;
  Screen::height = 1080;
  GameObject* canvas = engine.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* button = engine.CreateGameObject("Play", &canvas->transform);
  button->AddComponent<RectTransform>()->sizeDelta = {200, 200};
  button->AddComponent<Image>();
  button->AddComponent<PressedBtn>();
  GameObject* icon = engine.CreateGameObject("Icon", &button->transform);
  icon->AddComponent<RectTransform>();
  GameObject* bare = engine.CreateGameObject("Bare", &canvas->transform);
  auto* bareBtn = bare->AddComponent<PressedBtn>();
  Frames(1);

  // The middle of the 1920 by 1080 screen, where the button is; (10, 10) further down lies well
  // off it, so the finger leaves without lifting.
  ScriptedInput::Touch(0, {960, 540});
  Frames(1);
  EXPECT_EQ(icon->transform.localScale, Vector3(1.2f, 1.2f, 1.2f));
  ScriptedInput::Move(0, {10, 10});
  Frames(1);
  EXPECT_EQ(icon->transform.localScale, Vector3::one());
  ScriptedInput::Move(0, {960, 540});
  Frames(1);
  EXPECT_EQ(icon->transform.localScale, Vector3(1.2f, 1.2f, 1.2f));
  ScriptedInput::Release(0);  // up and click leave it; the exit that follows a lifted finger restores
  Frames(1);
  EXPECT_EQ(icon->transform.localScale, Vector3::one());

  // The mouse hovering swells it, as a press would.
  ScriptedInput::MouseMove({970, 550});
  Frames(1);
  EXPECT_EQ(icon->transform.localScale, Vector3(1.2f, 1.2f, 1.2f));
  // Sent by name with the mouse still over the button, and checked with no frame between: the
  // click itself restores the icon, not an exit.
  button->SendMessage("OnClick");
  EXPECT_EQ(icon->transform.localScale, Vector3::one());

  bareBtn->OnPressed();  // no child: nothing to swell, nothing breaks
  bareBtn->OnClick();
  EXPECT_EQ(bare->transform.localScale, Vector3::one());
  Screen::width = savedW;
  Screen::height = savedH;
}

TEST_F(SmallVisualsTest, SliderValuePassShowsAPercentRoundingHalvesToEven) {
  GameObject* go = engine.CreateGameObject("Percent");
  auto* label = go->AddComponent<Text>();
  go->AddComponent<SliderValuePass>();
  Frames(1);
  // 0.125, 0.375 and 0.625 are exact in binary, so they give true halves: 12.5 goes down to 12,
  // 37.5 up to 38 and 62.5 down to 62, each to the even neighbour. 0.0049 is 0.49 percent and
  // shows as 0.
  const std::pair<float, const char*> cases[] = {
      {0.25f, "25%"}, {0.125f, "12%"}, {0.375f, "38%"}, {0.625f, "62%"}, {1.0f, "100%"}, {0.0f, "0%"}, {0.0049f, "0%"}};
  for (auto [value, text] : cases) {
    go->SendMessage("UpdateProgress", value);
    EXPECT_EQ(label->text, text) << value;
  }
  GameObject* bare = engine.CreateGameObject("NoLabel");
  auto* pass = bare->AddComponent<SliderValuePass>();
  Frames(1);
  pass->UpdateProgress(0.5f);  // no label: nothing happens
}

TEST_F(SmallVisualsTest, FPSDisplayDrawsTheSmoothedFrameTimeInGreen) {
  int savedW = Screen::width, savedH = Screen::height;
  Screen::width = 1280;
  Screen::height = 720;
  GameObject* go = engine.CreateGameObject("FPS");
  auto* fps = go->AddComponent<FPSDisplay>();
  // The journal is shared by the whole process; emptied here, its size of 1 below counts this
  // component's label alone.
  GUI::ClearJournal();
  // The average is still zero, so the text shows 0.0 ms and the division for the rate gives
  // infinity.
  fps->OnGUI();  // before any frame was measured
  ASSERT_EQ(GUI::journal().size(), 1u);
  const GUI::DrawnLabel& first = GUI::journal().back();
  EXPECT_EQ(first.text, "0.0 ms (inf fps)");
  EXPECT_EQ(first.rect, Rect(0, 0, 1280, 14));  // 720 * 2 / 100 = 14 in whole pixels
  EXPECT_EQ(first.style.fontSize, 14);
  EXPECT_EQ(first.style.textColor, Color(0, 0.5f, 0, 1));
  EXPECT_EQ(first.style.alignment, TEXT_ANCHOR::upperLeft);

  // A frame moves the average a tenth of the way to the new time: 0 + (0.05 - 0) * 0.1 = 0.005 s,
  // which is 5.0 ms and 1 / 0.005 = 200 fps.
  Frames(1, 0.05f);  // one step of the average: 0.005 s
  fps->OnGUI();
  EXPECT_EQ(GUI::journal().back().text, "5.0 ms (200 fps)");
  Frames(200, 1 / 30.f);  // settles on the frame time; the time scale does not matter
  engine.time.timeScale = 0;
  // Were the average fed scaled time, these twenty frames would shrink it by 0.9 to the 20th, from
  // 33.3 ms to about 4 ms.
  Frames(20, 1 / 30.f);
  fps->OnGUI();
  EXPECT_EQ(GUI::journal().back().text, "33.3 ms (30 fps)");
  Screen::width = savedW;
  Screen::height = savedH;
}

// Raise reaches the captions a scan of the level would find: none while their object is
// inactive or either is going, and the first of two sets.
TEST_F(SmallVisualsTest, DangerCaptionsAreRaisedOnlyOnTheFirstSetThatIsActiveAndStaying) {
  engine.CreateGameObject("Eye")->AddComponent<Camera>();
  auto captionsAt = [&](const char* name) {
    GameObject* go = engine.CreateGameObject(name);
    auto* c = go->AddComponent<DangerCaptions>();
    GameObject* plate = engine.CreateGameObject("Plate");
    plate->transform.SetParent(&go->transform);
    // The links are set before the first frame, since Start needs the plate in order to hide it.
    c->caption = plate;
    c->label = plate->AddComponent<Text>();
    return c;
  };
  struct Case {
    const char* name;
    int sets;
    // A plain function pointer, so the lambdas in the table can capture nothing and are handed the
    // engine.
    void (*change)(Engine&, DangerCaptions*);  // done to the first set before the raise
    // The expected active flag of each set's plate after the raise; secondShows is not read when
    // there is one set.
    bool firstShows, secondShows;
  };
  const Case cases[] = {
      {"one set", 1, [](Engine&, DangerCaptions*) {}, true, false},
      {"its object inactive", 1, [](Engine&, DangerCaptions* c) { c->gameObject->SetActive(false); }, false, false},
      {"its object going", 1, [](Engine& e, DangerCaptions* c) { e.Destroy(c->gameObject); }, false, false},
      {"the captions going", 1, [](Engine& e, DangerCaptions* c) { e.Destroy(c); }, false, false},
      {"two sets", 2, [](Engine&, DangerCaptions*) {}, true, false},
      {"two sets, the first inactive", 2, [](Engine&, DangerCaptions* c) { c->gameObject->SetActive(false); }, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DangerCaptions*> sets;
    for (int i = 0; i < c.sets; ++i) sets.push_back(captionsAt(i == 0 ? "First" : "Second"));
    Frames(1);  // their Start hides the plates and reads the option (unset: off)
    // Set after the frame above, because Start would overwrite it with the unset option and no
    // case could show a plate.
    for (DangerCaptions* s : sets) s->enabledByPlayer = true;
    std::vector<GameObject*> plates;
    for (DangerCaptions* s : sets) plates.push_back(s->caption.get());
    c.change(engine, sets[0]);
    // No frame runs between the change and this call, so a destroyed object or component is only
    // marked as going and Raise itself has to pass it over.
    DangerCaptions::Raise(engine, DangerCaptions::WARNING::enemy_awake, {0, 0, 10});
    // activeSelf is the plate's own flag, whatever its parent's state, so false under an inactive
    // object means Raise left the plate alone, not that the parent hides it.
    EXPECT_EQ(plates[0]->activeSelf(), c.firstShows);
    if (c.sets > 1) {
      EXPECT_EQ(plates[1]->activeSelf(), c.secondShows);
    }
    for (DangerCaptions* s : sets)
      if (s->gameObject) engine.Destroy(s->gameObject);
    // Carries out the destruction, so the next case's Raise can find only that case's own sets.
    Frames(1);
  }
}
