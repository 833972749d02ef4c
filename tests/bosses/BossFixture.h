#pragma once
#include <vector>

#include "bosses/BossAnimationLinker.h"
#include "bosses/BossController.h"
#include "bosses/BossHealthController.h"
#include "bosses/BossesComponents.h"
#include "bosses/CriticalPoint.h"
#include "bosses/CriticalPointTargetActivator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "enemies/EnemyFixture.h"

namespace velmora::test {

using BOSS_STATE = BossController::BOSS_STATE;

// A boss built in code, ten units ahead of the player and facing it: a body box, the health
// pool, a model child with an animator (no clips: the tests play the attack's events
// themselves through the model's linker) and a group of four weak points spread across its
// chest. The ride rides at 5 before the fight. The group stays shown until a test hides it.
class BossFixture : public EnemyFixture {
 protected:
  static constexpr float kRideSpeed = 5;

  BossFixture() {
    RegisterBossesComponents();
    gc->speed = kRideSpeed;

    bossObject = engine.CreateGameObject("Boss");
    bossObject->transform.SetPosition({0, 0, 10});
    bossObject->transform.SetRotation(Quaternion::Euler(0, 180, 0));
    body = bossObject->AddComponent<BoxCollider>();
    body->size = {2, 4, 1};
    body->center = {0, 2, 0};
    bossObject->AddComponent<AudioSource>()->playOnAwake = false;
    sounds = bossObject->AddComponent<EnemySoundEffectController>();
    sounds->poseClip = AudioClip::Load("SFX/boss_roar");
    sounds->attackClip = AudioClip::Load("SFX/boss_attack");
    sounds->damageClip = AudioClip::Load("SFX/boss_damage");
    sounds->deathClip = AudioClip::Load("SFX/boss_death");
    pool = bossObject->AddComponent<BossHealthController>();
    boss = bossObject->AddComponent<BossController>();
    pool->bossController = boss;
    boss->enemySoundEffectController = sounds;

    GameObject* model = engine.CreateGameObject("Model", &bossObject->transform);
    boss->anim = model->AddComponent<Animator>();
    linker = model->AddComponent<BossAnimationLinker>();

    group = engine.CreateGameObject("WeakPoints", &bossObject->transform);
    for (float x : {-0.75f, -0.25f, 0.25f, 0.75f}) {
      GameObject* p = engine.CreateGameObject("Point", &group->transform);
      p->transform.localPosition = {x, 2.5f, 0.7f};
      p->AddComponent<SphereCollider>()->radius = 0.2f;
      p->AddComponent<CriticalPoint>()->bossHealthController = pool;
      points.push_back(p);
    }
    group->AddComponent<CriticalPointTargetActivator>();

    reCenter = engine.CreateGameObject("ReCenterCanvas");
    boss->reCenterCanvas = reCenter;
  }

  // Runs until an attack of the given variant has begun; other variants are ended by their
  // EndAttackPhase, as the model would.
  bool RunToAttack(int variant) {
    for (int attacks = 0; attacks < 30; ++attacks) {
      if (!RunUntil([&] { return boss->state == BOSS_STATE::attacking; }, boss->timeToAttack + 1)) return false;
      if (boss->attackIndex == variant) return true;
      linker->EndAttackPhase();
    }
    return false;
  }
  // The group hidden and shown again, as an attack clip does.
  void Expose() {
    group->SetActive(false);
    group->SetActive(true);
  }
  // A weak point and the body as the weapon's messages reach them.
  void HitPoint(int i, int damage = 1) { points[i]->SendMessage("StaggerDamage", damage); }
  void HitBody(int damage = 1) { bossObject->SendMessage("ReceiveDamage", damage); }
  size_t Deaths() const { return Played("SFX/boss_death"); }

  GameObject* bossObject = nullptr;
  BoxCollider* body = nullptr;
  EnemySoundEffectController* sounds = nullptr;
  BossHealthController* pool = nullptr;
  BossController* boss = nullptr;
  BossAnimationLinker* linker = nullptr;
  GameObject* group = nullptr;
  std::vector<GameObject*> points;
  GameObject* reCenter = nullptr;
};

}  // namespace velmora::test
