// The re-center control of a fight around the player: when its button shows, the turn it
// makes, and the easy-mode button it hides and gives back.
#include "RideFixture.h"

#include "engine/render/Screen.h"
#include "level/ReCenterController.h"
#include "save/SavedDataManager.h"

using namespace velmora;
using namespace velmora::test;

namespace {

using D = SavedDataManager::DIFFICULTY;

// The player stands at the origin facing +z; the opponent and the re-centering interface are
// placed by each test. The interface starts hidden, as a fight's does.
class ReCenterFixture : public RideFixture {
 protected:
  ReCenterFixture() {
    Waypoint({0, 0, 0});
    Waypoint({0, 0, 50});
    Controller(0);
    boss = engine.CreateGameObject("Mutant");
    bip = engine.CreateGameObject("Chest", &boss->transform);
    bip->transform.localPosition = {0, 3, 0};
    nearestButton = engine.CreateGameObject("RotateTowardsEnemyButton");
    nearestButton->tag = "RotateTowardsEnemyButton";
    canvas = engine.CreateGameObject("ReCenterCanvas");
    canvas->SetActive(false);
    button = engine.CreateGameObject("ReCenterButton", &canvas->transform);
    rc = canvas->AddComponent<ReCenterController>();
    rc->gameController = gc;
    rc->boss = &boss->transform;
    rc->bossBipTarget = &bip->transform;
    rc->buttonReCenter = button;
    rc->targetButton = nearestButton;
  }
  ~ReCenterFixture() override { SavedDataManager::dataManagerInstance = nullptr; }
  // The ride's own first turn is over and it stands, as at a fight.
  void Show() {
    RunSeconds(1);
    gc->movementState = STATE::shoot;
    canvas->SetActive(true);
    Frame();
  }

  GameObject *boss, *bip, *nearestButton, *canvas, *button;
  ReCenterController* rc = nullptr;
};

struct ViewCase {
  const char* name;
  Vector3 opponent;
  bool shown;
  int screenWidth = 1280, screenHeight = 720;
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ReCenterButtonTest : public ReCenterFixture, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ReCenterButtonTest, ShowsOnlyOutsideTheViewCone) {
  const ViewCase& c = GetParam();
  int savedW = Screen::width, savedH = Screen::height;
  Screen::width = c.screenWidth;
  Screen::height = c.screenHeight;
  boss->transform.SetPosition(c.opponent);
  Show();
  Screen::width = savedW;
  Screen::height = savedH;
  Vector3 v = (c.opponent - PlayerPosition()).normalized();
  SCOPED_TRACE("d = " + std::to_string(Vector3::Dot(player->transform.forward(), v)));
  EXPECT_EQ(button->activeSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cones, ReCenterButtonTest,
                         ::testing::Values(ViewCase{"straightAhead", {0, 0, 10}, false},
                                           // 3-4-5: d is exactly the default 0.8
                                           ViewCase{"atTheThreshold", {3, 0, 4}, false},
                                           ViewCase{"justBeyond", {3.01f, 0, 4}, true},
                                           ViewCase{"toTheSide", {10, 0, 0}, true},
                                           ViewCase{"behind", {0, 0, -10}, true},
                                           // Upright (720x1280) the view shows 18 degrees to each
                                           // side: 22 degrees off is inside the cone but off-screen.
                                           ViewCase{"uprightInView", {2, 0, 10}, false, 720, 1280},
                                           ViewCase{"uprightOffScreen", {4, 0, 10}, true, 720, 1280},
                                           ViewCase{"wideOffScreenSide", {4, 0, 10}, false, 2400, 1080}));

// The button's canvas sorts above the HUD (the look area under it would take its taps), so
// the HUD's pause and end panels cannot cover it: it steps aside while they show.
TEST_F(ReCenterFixture, TheButtonStepsAsideForThePauseAndTheEndPanels) {
  boss->transform.SetPosition({0, 0, -10});
  Show();
  ASSERT_TRUE(button->activeSelf());
  engine.time.timeScale = 0;  // paused
  Frame();
  EXPECT_FALSE(button->activeSelf()) << "over the pause panel";
  engine.time.timeScale = 1;
  Frame();
  EXPECT_TRUE(button->activeSelf());
  gc->LoseGame();
  Frame();
  EXPECT_FALSE(button->activeSelf()) << "over the lose panel";
  gc->Revive();
  Frame();
  EXPECT_TRUE(button->activeSelf());
}

TEST_F(ReCenterFixture, ATurnFromBehindEndsLevelFacingTheOpponentWithTheViewOnItsBody) {
  boss->transform.SetPosition({0, 0, -10});
  Show();
  ASSERT_TRUE(button->activeSelf());
  camera->localRotation = Quaternion::Euler(20, 0, 0);  // the player was looking down
  rc->RotateTowardsBoss();
  Frame(4);  // under rotationDuration: eased, not there yet
  EXPECT_GT(std::abs(YawOf(player->transform.rotation())), 10);
  EXPECT_LT(std::abs(YawOf(player->transform.rotation())), 179);

  RunSeconds(rc->rotationDuration);
  Quaternion body = player->transform.rotation();
  EXPECT_NEAR(std::abs(YawOf(body)), 180, 0.01f);
  EXPECT_NEAR(player->transform.forward().y, 0, 1e-5f);  // level
  EXPECT_NEAR(player->transform.right().y, 0, 1e-5f);
  // The view pitches up toward the chest, 3 units above the feet at 10 units.
  Vector3 view = camera->localRotation * Vector3::forward();
  EXPECT_NEAR(view.x, 0, 1e-5f);
  EXPECT_NEAR(std::atan2(view.y, view.z) * Mathf::Rad2Deg, std::atan2(3.0f, 10.0f) * Mathf::Rad2Deg, 0.01f);
  // The look goes on from there instead of snapping back, and the button has gone.
  Frame(5);
  EXPECT_NEAR(Quaternion::Angle(player->transform.rotation(), body), 0, 0.01f);
  EXPECT_NEAR((camera->localRotation * Vector3::forward() - view).magnitude(), 0, 1e-4f);
  EXPECT_FALSE(button->activeSelf());
}

// The opponent dies mid-turn (a shot lands as the view sweeps over it) and its death hides
// the interface, which ends the turn's routine: the view keeps the heading the turn had
// reached instead of snapping back to where it looked before the press.
TEST_F(ReCenterFixture, ATurnCutShortByTheOpponentsDeathKeepsTheHeadingItReached) {
  boss->transform.SetPosition({0, 0, -10});
  Show();
  rc->RotateTowardsBoss();
  Frame(4);
  const Quaternion reached = player->transform.rotation();
  ASSERT_GT(std::abs(YawOf(reached)), 10);
  canvas->SetActive(false);
  RunSeconds(1);
  EXPECT_NEAR(Quaternion::Angle(player->transform.rotation(), reached), 0, 0.01f)
      << "yaw " << YawOf(player->transform.rotation());
}

TEST_F(ReCenterFixture, TheNearestEnemyButtonComesBackOnEasyOnly) {
  for (D difficulty : {D::easy, D::medium, D::hard}) {
    SCOPED_TRACE(static_cast<int>(difficulty));
    auto* saved = engine.CreateGameObject("Managers")->AddComponent<SavedDataManager>();
    saved->difficulty = difficulty;
    gc->savedDataManager = saved;
    nearestButton->SetActive(true);
    Show();
    EXPECT_FALSE(nearestButton->activeSelf());
    canvas->SetActive(false);
    EXPECT_EQ(nearestButton->activeSelf(), difficulty == D::easy);
    engine.Destroy(saved->gameObject);
    Frame();
  }
}

}  // namespace
