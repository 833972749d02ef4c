#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "enemies/EnemyBehaviour.h"
#include "engine/anim/AnimationService.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "player/HealthController.h"
#include "scene/GameSceneFixture.h"

namespace velmora::test {

// A level loaded from content and played by perfect shots: each frame every awake enemy that
// has come within `reach` of the player dies, and the player cannot be hurt. `beforeFrame`
// lets a test add shots of its own (a boss's weak points).
class PerfectShotFixture : public ::testing::Test {
 protected:
  PerfectShotFixture() {
    InstallLevelServices(engine);
    AnimationService::Install(engine);
    AudioService::Install(engine);
  }
  void Frame() {
    if (beforeFrame) beforeFrame();
    GameObject* player = engine.FindWithTag("Player");
    for (EnemyBehaviour* e : engine.FindObjectsOfType<EnemyBehaviour>())
      if (e->state != EnemyBehaviour::ENEMY_STATE::idle && e->health > 0 && player &&
          Vector3::Distance(e->transform().position(), player->transform.position()) < reach)
        e->gameObject->SendMessage("ReceiveDamage", e->health);
    if (auto* h = engine.FindObjectOfType<HealthController>()) h->isInvulnerable = true;
    engine.Tick(1 / 30.f);
  }
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = engine.time.time + seconds;
    while (!done() && engine.time.time < end) Frame();
    return done();
  }

  Engine engine;
  float reach = 1000;  // world units from the player within which an awake enemy is shot
  std::function<void()> beforeFrame;
};

}  // namespace velmora::test
