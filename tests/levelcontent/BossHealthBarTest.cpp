// The boss bar on the HUD of both boss levels, loaded as the program loads them: hidden until
// the entrance hands over, full when it shows, down with every weak-point hit (easing there,
// with a flash), gone over the lose panel and back with the revive, gone at the boss's death
// and over the win panel, and clear of the hints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/BossHealthBar.h"
#include "bosses/BossHealthController.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/GameController.h"
#include "levelcontent/PerfectShotFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

struct BossLevel {
  int level;
  std::string name;                 // the bar's English label
  std::vector<const char*> hints;   // panels that can show during the fight
  int damage;                       // of each weak-point hit
  std::vector<float> leftAfterHits;  // the bar's target after each hit
  bool lastHitKills;                // one more hit ends the fight (else a body shot does)
  bool onALoop;                     // the fight is fought on the ride's loop, which its death ends
};

class BossHealthBarTest : public PerfectShotFixture, public ::testing::WithParamInterface<BossLevel> {};

bool Apart(Rect a, Rect b) {
  return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

TEST_P(BossHealthBarTest, ShowsTheFightLeftFromTheHandOverToTheDeathAndNeverOverAHint) {
  const BossLevel& c = GetParam();
  ASSERT_TRUE(engine.LoadSceneImmediately(c.level));
  GameObject* barObject = engine.Find("/HUD/BossBar");
  ASSERT_NE(barObject, nullptr);
  auto* bar = barObject->GetComponent<BossHealthBar>();
  auto* pool = engine.Find("/Boss")->GetComponent<BossHealthController>();
  auto* gc = engine.FindObjectOfType<GameController>();
  ASSERT_TRUE(bar && pool && gc && bar->panel && bar->fill && bar->fillImage);
  EXPECT_EQ(bar->health.get(), pool);

  const int savedW = Screen::width, savedH = Screen::height;
  for (auto [w, h] : {std::pair{1280, 720}, {800, 600}, {2560, 1080}, {720, 1280}}) {
    Screen::width = w;
    Screen::height = h;
    Rect r = barObject->GetComponent<RectTransform>()->GetScreenRect();
    for (const char* hint : c.hints)
      EXPECT_TRUE(Apart(r, engine.Find(hint)->GetComponent<RectTransform>()->GetScreenRect())) << w << "x" << h << " " << hint;
  }
  Screen::width = savedW;
  Screen::height = savedH;

  GameObject* player = engine.FindWithTag("Player");
  bool early = false;
  ASSERT_TRUE(RunUntil([&] { early |= bar->panel->activeSelf(); return !player->activeSelf(); }, 200)) << "the entrance starts";
  ASSERT_TRUE(RunUntil([&] { early |= bar->panel->activeSelf(); return player->activeSelf(); }, 20)) << "the entrance hands over";
  EXPECT_FALSE(early) << "no bar on the ride or during the entrance";
  Frame();
  ASSERT_TRUE(bar->panel->activeSelf()) << "up from the hand-over";
  EXPECT_EQ(engine.Find("/HUD/BossBar/Panel/Name")->GetComponent<Text>()->text, c.name);
  EXPECT_FLOAT_EQ(bar->shown, 1);
  EXPECT_FLOAT_EQ(bar->fill->anchorMax.x, 1);

  for (float left : c.leftAfterHits) {
    pool->StaggerDamage(c.damage);
    Frame();
    EXPECT_NEAR(bar->target, left, 1e-4f);
    EXPECT_GT(bar->shown, left + 0.005f) << "eases down, no jump";
    EXPECT_GT(bar->fillImage->color.g, bar->fillColour.g + 0.1f) << "flashes on the hit";
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(bar->shown, left, 0.01f);
    EXPECT_NEAR(bar->fill->anchorMax.x, bar->shown, 1e-6f);
    EXPECT_GE(bar->trail->anchorMax.x, bar->shown);
    EXPECT_FLOAT_EQ(bar->fillImage->color.g, bar->fillColour.g) << "the flash is over";
    ASSERT_TRUE(bar->panel->activeSelf());
  }

  // A loss mid-fight: the lose panel has the screen; the revive gives the bar back.
  gc->LoseGame();
  Frame();
  EXPECT_FALSE(bar->panel->activeSelf()) << "not over the lose panel";
  gc->Revive();
  Frame();
  EXPECT_TRUE(bar->panel->activeSelf()) << "back with the revive";

  if (c.onALoop) {
    ASSERT_TRUE(RunUntil([&] { return gc->movementState == GameController::MOVEMENT_STATE::loop; }, 30));
  }
  if (c.lastHitKills) pool->StaggerDamage(c.damage);
  else pool->ReceiveDamage(pool->health);
  Frame();
  EXPECT_FALSE(bar->panel->activeSelf()) << "gone at the death";
  bool back = false;
  ASSERT_TRUE(RunUntil([&] { back |= bar->panel->activeSelf(); return gc->movementState == GameController::MOVEMENT_STATE::ended; }, 90));
  Frame();
  EXPECT_FALSE(back || bar->panel->activeSelf()) << "not back after the death nor over the end panel";
}

INSTANTIATE_TEST_SUITE_P(
    BothBosses, BossHealthBarTest,
    ::testing::Values(
        // 80 health; the hint of its sores can show during the fight.
        BossLevel{3, "FLOOD BRUTE", {"/BossHint/Hint"}, 8, {0.9f, 0.8f}, false, true},
        // Four phases of 1, 1, 2 and 1 hits: the fight left falls by a quarter a phase,
        // an eighth a hit in the third, long before its 150 health would run out.
        BossLevel{5, "ROBOTIC MONSTROSITY", {"/BossHint/Hint", "/Hints/CapsuleHint"}, 1, {0.75f, 0.5f, 0.375f, 0.25f}, true, false}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
