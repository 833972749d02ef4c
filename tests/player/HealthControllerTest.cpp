// The player's health: hits, bars and number, the run's loss, invulnerability, the damage
// flash and its fade.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/fx/CameraShaker.h"
#include "engine/fx/FxService.h"
#include "engine/fx/Vibration.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/GameController.h"
#include "player/HealthController.h"
#include "scene/SceneFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

using MOVE = GameController::MOVEMENT_STATE;

// The player with its health, the health HUD (a number, five bars, the flash overlay), a
// shaking camera and the level's GameController.
class HealthTest : public SceneFixture {
 protected:
  HealthTest() {
    FxService::Install(engine);
    Vibration::ClearJournal();
    GameObject* player = engine.CreateGameObject("Player");
    player->tag = "Player";
    health = player->AddComponent<HealthController>();
    GameObject* cam = engine.CreateGameObject("Main Camera", &player->transform);
    shaker = cam->AddComponent<CameraShaker>();

    GameObject* hud = engine.CreateGameObject("HUD");
    text = engine.CreateGameObject("HealthText", &hud->transform)->AddComponent<Text>();
    GameObject* bars = engine.CreateGameObject("HealthBars", &hud->transform);
    for (int i = 0; i < HealthController::MAX_HEALTH; ++i)
      engine.CreateGameObject("Bar" + std::to_string(i), &bars->transform);
    flash = engine.CreateGameObject("DamageFlash", &hud->transform)->AddComponent<Image>();
    flash->color = {1, 0, 0, 0.8f};
    flash->SetEnabled(false);
    health->healthText = text;
    health->healthBarObject = &bars->transform;
    health->damageImage = flash;

    gc = engine.CreateGameObject("GameController")->AddComponent<GameController>();
  }

  std::vector<bool> Bars() const {
    std::vector<bool> out;
    for (auto& b : health->healthBars) out.push_back(b->activeSelf());
    return out;
  }
  // The overlay's alpha in each frame while it shows, until it is hidden (or maxFrames pass).
  std::vector<float> FlashAlphas(int maxFrames = 60) {
    std::vector<float> out;
    for (int i = 0; i < maxFrames && flash->enabled(); ++i) {
      out.push_back(flash->color.a);
      Frame();
    }
    return out;
  }

  HealthController* health = nullptr;
  CameraShaker* shaker = nullptr;
  Text* text = nullptr;
  Image* flash = nullptr;
  GameController* gc = nullptr;
};

TEST_F(HealthTest, FiveHitsFromFullHealthLoseTheRunOneBarAtATime) {
  Frame();
  EXPECT_EQ(health->totalHealth, 5);
  EXPECT_EQ(text->text, "500");
  gc->movementState = MOVE::shoot;
  const std::vector<std::string> readings{"400", "300", "200", "100", "0"};
  for (int hit = 1; hit <= 5; ++hit) {
    health->gameObject->SendMessage("ReceiveDamage", 1);
    EXPECT_EQ(text->text, readings[static_cast<size_t>(hit - 1)]);
    std::vector<bool> bars = Bars();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bars[static_cast<size_t>(i)], i >= hit) << "hit " << hit << ", bar " << i;
    EXPECT_EQ(Vibration::journal().size(), static_cast<size_t>(hit));
    EXPECT_EQ(health->isDead, hit == 5);
    EXPECT_EQ(gc->movementState == MOVE::ended, hit == 5);
    Frame(20);
  }
  EXPECT_EQ(gc->lastMovementState, MOVE::shoot) << "the state a revive goes back to";
}

TEST_F(HealthTest, AHitShakesTheCameraVibratesAndFlashes) {
  Frame();
  health->ReceiveDamage(1);
  EXPECT_EQ(shaker->activeShakes(), 1u);
  EXPECT_EQ(Vibration::journal().size(), 1u);
  EXPECT_TRUE(flash->enabled());
  RunSeconds(1.3f);
  EXPECT_EQ(shaker->activeShakes(), 0u) << "faded in for 0.1 s and out over 1 s";
}

TEST_F(HealthTest, WhileInvulnerableAHitChangesNothing) {
  Frame();
  health->isInvulnerable = true;
  health->ReceiveDamage(1);
  EXPECT_EQ(health->totalHealth, 5);
  EXPECT_EQ(text->text, "500");
  EXPECT_EQ(Bars(), std::vector<bool>(5, true));
  EXPECT_EQ(shaker->activeShakes(), 0u);
  EXPECT_TRUE(Vibration::journal().empty());
  EXPECT_FALSE(flash->enabled());
}

TEST_F(HealthTest, OnceDeadFurtherHitsOnlyLowerTheHealth) {
  Frame();
  for (int i = 0; i < 5; ++i) health->ReceiveDamage(1);
  ASSERT_TRUE(health->isDead);
  RunSeconds(1.5f);
  gc->movementState = MOVE::move;  // as a revive would leave it
  const size_t vibrations = Vibration::journal().size();
  health->ReceiveDamage(1);
  EXPECT_EQ(health->totalHealth, -1);
  EXPECT_EQ(text->text, "0") << "the number is not refreshed";
  EXPECT_EQ(gc->movementState, MOVE::move) << "the run is not lost twice";
  EXPECT_EQ(shaker->activeShakes(), 0u);
  EXPECT_EQ(Vibration::journal().size(), vibrations);
  EXPECT_FALSE(flash->enabled());
}

TEST_F(HealthTest, ARevivalRefillsTheBarsAndIgnoresHitsForFiveSeconds) {
  Frame();
  for (int i = 0; i < 5; ++i) health->ReceiveDamage(1);
  RunSeconds(1);
  // What the revive does with the player's health.
  health->InitializeHealth();
  health->isDead = false;
  health->StartRoutine(health->BecomeInvulnerable());
  EXPECT_EQ(text->text, "500");
  EXPECT_EQ(Bars(), std::vector<bool>(5, true));
  EXPECT_EQ(engine.log.Count("Becoming invulnerable..."), 1u);
  RunSeconds(4.9f);
  health->ReceiveDamage(1);
  EXPECT_EQ(health->totalHealth, 5);
  EXPECT_EQ(engine.log.Count("Ended invulnerability..."), 0u);
  RunSeconds(0.2f);
  EXPECT_EQ(engine.log.Count("Ended invulnerability..."), 1u);
  EXPECT_FALSE(health->isInvulnerable);
  health->ReceiveDamage(1);
  EXPECT_EQ(health->totalHealth, 4);
  EXPECT_EQ(text->text, "400");
}

// A scripted sequence takes the player away (deactivates it) with a flash showing and the
// revive's grace running: their routines end with the deactivation, and neither the red
// overlay nor the grace may outlast it for good.
TEST_F(HealthTest, APlayerTakenAwayMidFlashAndMidGraceComesBackWithNeitherLeftOn) {
  Frame();
  health->StartRoutine(health->BecomeInvulnerable());
  health->isInvulnerable = false;  // the hit lands, the grace's routine still runs
  health->ReceiveDamage(1);
  health->isInvulnerable = true;
  ASSERT_TRUE(flash->enabled());
  health->gameObject->SetActive(false);
  RunSeconds(6);
  health->gameObject->SetActive(true);
  Frame();
  EXPECT_FALSE(flash->enabled()) << "no red overlay for the rest of the level";
  EXPECT_FALSE(health->isInvulnerable);
  health->ReceiveDamage(1);
  EXPECT_EQ(health->totalHealth, 3) << "hits count again";
}

TEST_F(HealthTest, TheFlashHoldsItsColourAMomentThenFadesInElevenSteps) {
  Frame();
  health->ReceiveDamage(1);
  ASSERT_TRUE(flash->enabled());
  EXPECT_FLOAT_EQ(flash->color.a, 0.8f) << "shown with its colour unchanged";
  std::vector<float> alphas = FlashAlphas();
  EXPECT_FALSE(flash->enabled());
  // Three frames (0.1 s) at the designer's colour, then the fade, one step a frame.
  ASSERT_EQ(alphas.size(), 3u + 11u);
  for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(alphas[i], 0.8f) << i;
  std::vector<float> fade(alphas.begin() + 3, alphas.end());
  EXPECT_FLOAT_EQ(fade.front(), 0.5f);
  for (size_t i = 1; i < fade.size(); ++i) EXPECT_NEAR(fade[i], fade[i - 1] - 0.05f, 1e-5f);
  EXPECT_NEAR(fade.back(), 0, 1e-5f);
  EXPECT_EQ(flash->color.r, 1);
  EXPECT_EQ(flash->color.g, 0);
}

TEST_F(HealthTest, ASecondHitDuringTheFadeStartsItsOwnFlashInFull) {
  Frame();
  health->ReceiveDamage(1);
  std::vector<float> first = FlashAlphas(8);  // the hold and a few steps of the fade
  ASSERT_LT(first.back(), 0.5f);
  const float left = flash->color.a;
  health->ReceiveDamage(1);
  EXPECT_TRUE(flash->enabled());
  EXPECT_FLOAT_EQ(flash->color.a, left) << "enabled with the colour the broken fade left";
  std::vector<float> second = FlashAlphas();
  ASSERT_EQ(second.size(), 3u + 11u) << "a whole flash of its own, the old fade stopped";
  for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(second[i], left);
  EXPECT_FLOAT_EQ(second[3], 0.5f);
  for (size_t i = 4; i < second.size(); ++i) EXPECT_LT(second[i], second[i - 1]) << "no second fade interleaves";

  // From then on, the overlay comes up at the alpha the last fade left, near 0.
  health->ReceiveDamage(1);
  EXPECT_NEAR(flash->color.a, 0, 1e-5f);
}

}  // namespace
