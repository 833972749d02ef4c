#pragma once
#include <string>
#include <vector>

#include "bosses/BossHealthController.h"
#include "bosses/BossesComponents.h"
#include "bosses/CapsuleBehaviour.h"
#include "bosses/CriticalPoint.h"
#include "bosses/CriticalPointTargetActivator.h"
#include "bosses/FinalBossController.h"
#include "bosses/HordeLockPoint.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/CameraShaker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "enemies/EnemyFixture.h"

namespace velmora::test {

using FINAL_STATE = FinalBossController::BOSS_STATE;
using HORDE_STATE = HordeLockPoint::HORDE_STATE;
using IN_CAPSULE = CapsuleBehaviour::ENEMY_IN_CAPSULE;

// The enemy fixture's level with a camera shaker on the player's camera and the bosses'
// components known. The player cannot be hurt unless a test says so, so the set pieces run
// to their end whatever the enemies do.
class SetPieceFixture : public EnemyFixture {
 protected:
  SetPieceFixture() {
    RegisterBossesComponents();
    shaker = camera->gameObject->AddComponent<CameraShaker>();
    health->isInvulnerable = true;
  }

  // The living enemies of the scene that some creator marked this way.
  std::vector<EnemyBehaviour*> Living(bool EnemyBehaviour::*mark) const {
    std::vector<EnemyBehaviour*> out;
    for (EnemyBehaviour* e : engine.FindObjectsOfType<EnemyBehaviour>())
      if (e->*mark && e->health > 0) out.push_back(e);
    return out;
  }
  size_t PlayedClip(const char* clip) const { return audio->Count(JOURNAL::play, clip); }
  bool Won() const { return gc->movementState == GameController::MOVEMENT_STATE::ended; }

  CameraShaker* shaker = nullptr;
};

// The final boss built in code at its home, 14 units ahead of the player and facing it: its
// navigation agent, the real animator, the health pool, sounds, three targets (the third with
// two weak points) hidden until a charge shows them, four drop points 8 units up and the
// real capsule template.
class FinalBossFixture : public SetPieceFixture {
 protected:
  static constexpr float kHome = 14;

  FinalBossFixture() {
    bossObject = engine.CreateGameObject("FinalBoss");
    bossObject->transform.SetPosition({0, 0, kHome});
    bossObject->transform.SetRotation(Quaternion::Euler(0, 180, 0));
    auto* agent = bossObject->AddComponent<NavMeshAgent>();
    agent->radius = 1;
    body = bossObject->AddComponent<BoxCollider>();
    body->size = {2, 4, 1.5f};
    body->center = {0, 2, 0};
    bossObject->AddComponent<Animator>()->controller.asset = AnimatorController::Load("animators/finalboss.json");
    engine.CreateGameObject("Model", &bossObject->transform);
    bossObject->AddComponent<AudioSource>()->playOnAwake = false;
    auto* sounds = bossObject->AddComponent<EnemySoundEffectController>();
    sounds->poseClip = AudioClip::Load("SFX/boss_roar");
    sounds->attackClip = AudioClip::Load("SFX/boss_attack");
    sounds->damageClip = AudioClip::Load("SFX/boss_damage");
    sounds->deathClip = AudioClip::Load("SFX/boss_death");
    pool = bossObject->AddComponent<BossHealthController>();
    pool->MAX_HEALTH = 100;
    boss = bossObject->AddComponent<FinalBossController>();
    pool->finalBossController = boss;
    boss->enemySoundEffectController = sounds;
    boss->attackingDistance = 3;

    GameObject* home = engine.CreateGameObject("Home");
    home->transform.SetPosition({0, 0, kHome});
    boss->originalPosition = &home->transform;
    GameObject* drops = engine.CreateGameObject("DropPoints");
    for (float x : {-6.f, -2.f, 2.f, 6.f}) {
      GameObject* p = engine.CreateGameObject("Drop", &drops->transform);
      p->transform.SetPosition({x, 8, 9});
    }
    boss->capsuleParentTransform = &drops->transform;
    boss->capsuleTemplate = PrefabRef{PrefabAsset::Load("prefabs/capsule.json")};

    for (int g = 0; g < 3; ++g) {
      GameObject* group = engine.CreateGameObject("Target" + std::to_string(g), &bossObject->transform);
      for (int i = 0; i < (g == 2 ? 2 : 1); ++i) {
        GameObject* p = engine.CreateGameObject("Point", &group->transform);
        p->transform.localPosition = {0.5f * i, 2.5f, 0.8f};
        p->AddComponent<SphereCollider>()->radius = 0.2f;
        p->AddComponent<CriticalPoint>()->bossHealthController = pool;
      }
      group->AddComponent<CriticalPointTargetActivator>();
      group->SetActive(false);
      boss->targets.push_back(group);
    }
    reCenter = engine.CreateGameObject("ReCenterCanvas");
    boss->reCenterCanvas = reCenter;
  }

  GameObject* Target(int i) const { return boss->targets[static_cast<size_t>(i)].get(); }
  // A shot at a weak point of the current target, as the weapon's message reaches it.
  void HitTarget(int point = 0) {
    Target(boss->targetIndex)->transform.GetChild(point)->gameObject->SendMessage("StaggerDamage", 1);
  }
  void HitBody(int damage) { bossObject->SendMessage("ReceiveDamage", damage); }
  bool RunUntilState(FINAL_STATE s, float maxSeconds = 20) {
    return RunUntil([&] { return boss->state == s; }, maxSeconds);
  }
  // "StartAttack", then the encounter's flinch until the first charging frame, which shows
  // the first target.
  void BeginFight() {
    Frame();
    bossObject->SendMessage("StartAttack");
    ASSERT_TRUE(RunUntilState(FINAL_STATE::moving, 4));
    Frame();
  }
  std::vector<CapsuleBehaviour*> Capsules() const { return engine.FindObjectsOfType<CapsuleBehaviour>(); }
  std::vector<EnemyBehaviour*> Minions() const { return Living(&EnemyBehaviour::isSecondBossMinion); }
  // Waits until the wave's four enemies are out, then kills them.
  void KillWave() {
    ASSERT_TRUE(RunUntil([&] { return Minions().size() == 4; }, 15));
    for (EnemyBehaviour* e : Minions()) Kill(e);
    Frame();
  }

  GameObject* bossObject = nullptr;
  BoxCollider* body = nullptr;
  BossHealthController* pool = nullptr;
  FinalBossController* boss = nullptr;
  GameObject* reCenter = nullptr;
};

}  // namespace velmora::test
