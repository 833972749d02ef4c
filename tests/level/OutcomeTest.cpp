// Winning, losing, the revive, the score and what a win saves.
#include <gtest/gtest.h>

#include "RideFixture.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/LevelLoader.h"
#include "level/ButtonController.h"
#include "level/EndgameGUIController.h"
#include "level/ScoreController.h"
#include "level/WinStars.h"
#include "player/HealthController.h"

using namespace velmora;
using namespace velmora::test;

namespace {
// The ride fixture with the outcome half: score, end panels and a store.
class OutcomeTest : public RideFixture {
 protected:
  // The pieces go in before the closing frame, so each test starts with components that have had
  // their first frame and then sets up its own score, health and ride state. Scene index 1 is only
  // the default; tests that depend on the level set another.
  OutcomeTest() {
    // The engine is given the fixture's own in-memory store, so what a test saves and what a win
    // saves meet in the same place.
    engine.ProvideAs<Store>(&store);
    // The index is the level number and 0 is the menu. Level 5 is the last entry, which is what
    // the last-level test relies on.
    engine.buildScenes = {"menu", "l1", "l2", "l3", "l4", "l5"};
    Waypoint({0, 0, 0});
    Waypoint({0, 0, 30});
    Controller();
    score = controllerObject->AddComponent<ScoreController>();
    gui = controllerObject->AddComponent<EndgameGUIController>();
    GameObject* overlay = engine.CreateGameObject("Endgame");
    gui->endgameGUI = overlay;
    // The revive offer sits beside the overlay, not in it: the offer hides the overlay.
    gui->reviveGUI = Panel("Revive", engine.CreateGameObject("ReviveRoot"));
    gui->winPanel = Panel("Win", overlay);
    gui->losePanel = Panel("Lose", overlay);
    gui->buttonContinue = Panel("Continue", gui->losePanel.get());
    gui->buttonRetry = Panel("Retry", gui->losePanel.get());
    gui->scoreText = engine.CreateGameObject("ScoreText", &overlay->transform)->AddComponent<Text>();
    gui->enemiesDefeatedText = engine.CreateGameObject("EnemiesText", &overlay->transform)->AddComponent<Text>();
    overlay->SetActive(false);
    health = player->AddComponent<HealthController>();
    engine.activeSceneIndex = 1;
    Frame();
  }
  // Every panel starts switched off, so a later positive Shown can only come from the code being
  // tested.
  GameObject* Panel(const char* name, GameObject* parent) {
    GameObject* go = engine.CreateGameObject(name, &parent->transform);
    go->SetActive(false);
    return go;
  }
  // Looks at the whole chain of parents: a panel that is itself on still counts as hidden while
  // the overlay above it is off.
  bool Shown(const Ref<GameObject>& o) const { return o->activeInHierarchy(); }

  Store store{Store::Memory{}};
  ScoreController* score = nullptr;
  EndgameGUIController* gui = nullptr;
  HealthController* health = nullptr;
};
}  // namespace

TEST_F(OutcomeTest, FirstWinUnlocksCountsAndSavesOnce) {
  // The two keys number differently: winning level 2 writes unlocked_level1, one below the index,
  // but score_counted2, the index itself.
  engine.activeSceneIndex = 2;
  store.SaveInt("global_score", 1200);
  score->actualScore = 350;
  gc->WinGame();
  EXPECT_EQ(gc->movementState, STATE::ended);
  EXPECT_TRUE(Shown(gui->winPanel));
  EXPECT_TRUE(engine.log.Contains("Finished level 2!"));
  EXPECT_TRUE(store.LoadBool("unlocked_level1"));
  EXPECT_TRUE(store.LoadBool("score_counted2"));
  EXPECT_EQ(store.LoadInt("global_score"), 1550);
  // The first win made 1200 + 350 = 1550. Without the counted flag this second call would give
  // 1900.
  gc->WinGame();
  EXPECT_EQ(store.LoadInt("global_score"), 1550) << "a level's score counts on its first win only";
}

TEST_F(OutcomeTest, ScoresNearTheIntegerLimitAreHeldThereWithAWarning) {
  engine.activeSceneIndex = 2;
  store.SaveInt("global_score", INT32_MAX - 100);
  // Ten below the limit plus 50 would overflow by 40. The capped sum then meets a global score 100
  // below the limit, so the second addition overflows as well.
  score->actualScore = INT32_MAX - 10;
  score->AddScore(50);
  EXPECT_EQ(score->actualScore, INT32_MAX) << "the level's own sum";
  gc->WinGame();
  EXPECT_EQ(store.LoadInt("global_score"), INT32_MAX) << "the global sum, never wrapped negative";
  EXPECT_TRUE(engine.log.Contains("GameController: the global score is held at its limit"));
  EXPECT_TRUE(engine.log.Contains("ScoreController: the score is held at its limit"));
  // INT32_MIN has no positive counterpart in 32 bits, and subtracting it would raise the score
  // past the limit. The score has to stay where it is.
  score->RemoveScore(INT32_MIN);
  EXPECT_EQ(score->actualScore, INT32_MAX);
}

TEST_F(OutcomeTest, LastLevelPostsTheTotalBeforeAddingItsOwnScore) {
  engine.activeSceneIndex = 5;
  store.SaveInt("global_score", 4000);
  score->actualScore = 900;
  // The order shows in the numbers: 4000 is posted first, then 900 is added and 4900 stored. The
  // level's own points reach the posted total only with a later win.
  gc->WinGame();
  EXPECT_TRUE(engine.log.Contains("Saving score to leaderboard! 4000"));
  EXPECT_EQ(store.LoadInt("global_score"), 4900);
  // By the numbering of the other levels this win would write unlocked_level4, but no level
  // follows the fifth.
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(store.Exists("unlocked_level" + std::to_string(k))) << k;
  EXPECT_TRUE(engine.log.Contains("Finished level 5!"));
  gc->WinGame();
  EXPECT_TRUE(engine.log.Contains("Saving score to leaderboard! 4900")) << "a later win sends the new total";
}

TEST_F(OutcomeTest, ASceneThatIsNotALevelUnlocksNoAchievement) {
  engine.activeSceneIndex = 0;
  gc->WinGame();
  for (auto& line : engine.log.lines()) EXPECT_EQ(line.text.rfind("Finished level", 0), std::string::npos);
}

TEST_F(OutcomeTest, LossReviveAndSecondLoss) {
  // Set by hand so that the revive has a known state to return to, which is checked further down.
  gc->movementState = STATE::shoot;
  health->isDead = true;
  health->totalHealth = 0;
  gc->LoseGame();
  EXPECT_EQ(gc->movementState, STATE::ended);
  EXPECT_TRUE(Shown(gui->losePanel));
  EXPECT_TRUE(Shown(gui->buttonContinue));
  EXPECT_FALSE(Shown(gui->buttonRetry));

  gui->EnableReviveGUI();
  EXPECT_TRUE(Shown(gui->reviveGUI));
  EXPECT_FALSE(Shown(gui->losePanel));
  gui->ShowRewardedAd();  // no advert manager in this scene: the panels still change
  EXPECT_FALSE(Shown(gui->reviveGUI));
  EXPECT_TRUE(Shown(gui->buttonRetry));
  // Asks for the button's own flag, since Shown would also be false if merely a parent were
  // hidden.
  EXPECT_FALSE(gui->buttonContinue->activeSelf());

  // The message goes to the controller's object, yet the health on the player's object must be
  // reset too.
  controllerObject->SendMessage("Revive");
  EXPECT_TRUE(gc->hasUsedSecondChance);
  EXPECT_EQ(gc->movementState, STATE::shoot) << "the ride picks up where it was";
  EXPECT_FALSE(health->isDead);
  EXPECT_EQ(health->totalHealth, HealthController::MAX_HEALTH);
  EXPECT_FALSE(Shown(gui->losePanel));
  // Invulnerability is checked only after a frame has run, unlike the health, which must be back
  // at once.
  Frame();
  EXPECT_TRUE(health->isInvulnerable);

  // The advert step left retry switched on. Clearing both buttons makes the next check prove that
  // the second loss itself chooses retry.
  gui->buttonRetry->SetActive(false);
  gui->buttonContinue->SetActive(false);
  gc->LoseGame();
  EXPECT_TRUE(Shown(gui->buttonRetry)) << "a second loss offers only retry";
  EXPECT_FALSE(Shown(gui->buttonContinue));
}

// A delayed win (the horde's end, the final boss's death) and a projectile still in flight
// can decide the level in either order; the first outcome stands.
TEST_F(OutcomeTest, TheFirstOfAWinAndALossStands) {
  gc->movementState = STATE::shoot;
  gc->WinGame();
  gc->LoseGame();  // an orb landing on the last health under the win panel
  EXPECT_TRUE(Shown(gui->winPanel));
  EXPECT_FALSE(Shown(gui->losePanel)) << "a blow after the win loses nothing";
  EXPECT_EQ(gc->movementState, STATE::ended);
}

TEST_F(OutcomeTest, AWinThatComesWhileTheLosePanelWaitsFollowsTheRevive) {
  engine.activeSceneIndex = 4;
  gc->movementState = STATE::shoot;
  health->isDead = true;
  health->totalHealth = 0;
  gc->LoseGame();
  gc->WinGame();  // the horde's end, two seconds after its last death
  EXPECT_TRUE(Shown(gui->losePanel));
  EXPECT_FALSE(Shown(gui->winPanel)) << "the loss came first";
  EXPECT_FALSE(store.Exists("score_counted4")) << "nothing is saved for a win not yet shown";
  controllerObject->SendMessage("Revive");
  EXPECT_TRUE(Shown(gui->winPanel)) << "the revive brings the win, or the ride would stand for good";
  EXPECT_FALSE(Shown(gui->losePanel));
  EXPECT_EQ(gc->movementState, STATE::ended);
  EXPECT_TRUE(store.Exists("score_counted4"));
}

// A timed halt (a loop's pause) ending, or a boss's death, while the lose panel waits or
// after the win: the ride neither goes on behind the panel nor after the win.
TEST_F(OutcomeTest, StatesSetFromOutsideWaitForTheReviveAndNeverUndoAWin) {
  // The halt puts the ride in shoot and is due to leave it in loop after half a second. The loss
  // falls in between, so the one second run below outlasts the halt while the panel waits. The
  // revive must then give loop, not the shoot that held when the level was lost.
  gc->movementState = STATE::loop;
  gc->StopMovementForSeconds(0.5f);
  EXPECT_EQ(gc->movementState, STATE::shoot);
  gc->LoseGame();
  RunSeconds(1);
  EXPECT_EQ(gc->movementState, STATE::ended) << "the halt ended behind the lose panel";
  gc->Revive();
  EXPECT_EQ(gc->movementState, STATE::loop) << "the revive returns to what the halt left";

  gc->WinGame();
  // Outside an ended level both calls would change the state: EndLoop, for one, sets move.
  gc->SetRideState(STATE::shoot);
  gc->EndLoop();
  EXPECT_EQ(gc->movementState, STATE::ended);
}

TEST_F(OutcomeTest, ScoreNeverBelowZeroAndEveryKillCounts) {
  // 4 - 10 would be -6, which is held at 0.
  score->actualScore = 4;
  score->RemoveScore(10);
  EXPECT_EQ(score->actualScore, 0);
  // The kill count goes by calls, not points, so an enemy worth nothing still counts.
  score->AddScore(0);
  EXPECT_EQ(score->enemiesDefeated, 1);
}

TEST_F(OutcomeTest, LabelsFollowTheStoredLanguage) {
  score->actualScore = 120;
  score->enemiesDefeated = 7;
  struct Case { int language; std::string score, enemies; };
  for (const Case& c : {Case{0, "Total score : 120", "Enemies defeated : 7"},
                        Case{1, "Puntuación : 120", "Enemigos derrotados : 7"},
                        Case{5, "unchanged", "unchanged"}}) {
    // Reset for each case, so text left by the previous language cannot pass for a result.
    // Language 5 has no wording and must leave the labels alone.
    gui->scoreText->text = gui->enemiesDefeatedText->text = "unchanged";
    store.SaveInt("Language", c.language);
    gui->UpdateValues();
    EXPECT_EQ(gui->scoreText->text, c.score) << c.language;
    EXPECT_EQ(gui->enemiesDefeatedText->text, c.enemies) << c.language;
  }
}

TEST_F(OutcomeTest, WinStarsTellHowCleanlyTheLevelWasWon) {
  GameObject* row = Panel("Stars", gui->winPanel.get());
  // Its own flag is on but the win panel above is still off, so the row first becomes visible when
  // a win shows that panel.
  row->SetActive(true);  // shows with the panel
  auto* stars = row->AddComponent<WinStars>();
  for (int i = 0; i < WinStars::MAX_STARS; ++i) {
    stars->stars.push_back(engine.CreateGameObject("Star", &row->transform)->AddComponent<Image>());
  }
  struct Case { int health; bool revived; int expected; };
  // Four or five health earn three stars, two or three earn two, and one earns one. A revive
  // brings even full health down to one star.
  for (const Case& c : {Case{5, false, 3}, Case{4, false, 3}, Case{3, false, 2}, Case{2, false, 2},
                        Case{1, false, 1}, Case{5, true, 1}}) {
    // Hiding the panel makes each win show it afresh, and the stars must then match the new health
    // rather than the previous case.
    gui->winPanel->SetActive(false);
    health->totalHealth = c.health;
    gc->hasUsedSecondChance = c.revived;
    gc->WinGame();
    ASSERT_TRUE(Shown(gui->winPanel));
    EXPECT_EQ(stars->earned, c.expected) << c.health << " health, revived " << c.revived;
    for (int i = 0; i < WinStars::MAX_STARS; ++i) {
      // Stars fill from the first: with two earned, indexes 0 and 1 take the earned colour and 2
      // the missed one.
      const Color want = i < c.expected ? stars->earnedColor : stars->missedColor;
      EXPECT_EQ(stars->stars[i]->color.r, want.r) << "star " << i << " at " << c.health << " health";
    }
  }
}

TEST(ButtonControllerTest, NextRetryAndMenuGoThroughTheLoader) {
  Engine engine;
  engine.buildScenes = {"menu", "l1", "l2", "l3", "l4", "l5"};
  std::vector<int> built;
  // Records each scene index built instead of making real levels. Only the menu creates a loader,
  // which is why scene 0 is loaded before any button is pressed.
  engine.sceneBuilder = [&](Engine& e, int index) {
    built.push_back(index);
    if (index == 0) e.CreateGameObject("Loader")->AddComponent<LevelLoader>();
    return true;
  };
  ASSERT_TRUE(engine.LoadSceneImmediately(0));
  engine.Tick(1 / 30.f);
  auto* buttons = engine.CreateGameObject("Buttons")->AddComponent<ButtonController>();
  // The buttons must outlive the scene changes, because the same pointer is used for every case.
  engine.DontDestroyOnLoad(buttons->gameObject);
  struct Case { int current; void (ButtonController::*press)(); int expected; };
  // From 5 the next index would be 6, past the six listed scenes, so it leads to the menu. From 2
  // it is 3, and retry on 4 loads 4 again.
  for (Case c : {Case{5, &ButtonController::NextLevel, 0}, Case{2, &ButtonController::NextLevel, 3},
                 Case{4, &ButtonController::RetryLevel, 4}, Case{3, &ButtonController::GoToMenu, 0}}) {
    engine.activeSceneIndex = c.current;
    engine.time.timeScale = 0;
    (buttons->*c.press)();
    // Time stands still when the button is pressed, as under an end panel. After the menu button
    // the scale stays as that button left it; for the others the test sets it to 1 itself.
    engine.time.timeScale = c.press == &ButtonController::GoToMenu ? engine.time.timeScale : 1;
    // The load is not expected within the press itself, so a few frames run before the result is
    // read.
    for (int i = 0; i < 3; ++i) engine.Tick(1 / 30.f);
    EXPECT_EQ(built.back(), c.expected) << c.current;
  }

  // Only indexes 0 and 1 remain, so from level 1 the next index, 2, is already past the end.
  engine.buildScenes.resize(2);  // a build that ships the menu and level 1 only
  engine.activeSceneIndex = 1;
  // Emptied so that the comparison below proves exactly one load, of the menu, with no attempt at
  // another scene before it.
  built.clear();
  buttons->NextLevel();
  for (int i = 0; i < 3; ++i) engine.Tick(1 / 30.f);
  EXPECT_EQ(built, std::vector<int>{0}) << "with no next level the win panel leads back to the menu";
  for (auto& line : engine.log.lines()) EXPECT_EQ(line.text.find("no scene"), std::string::npos) << line.text;
}
