// The player's weapon against the boss: its ray reaches the weak points and the body through
// the same messages the game's shots send.
#include "BossFixture.h"
#include "bosses/WeakPointHint.h"
#include "enemies/DestroyAfterSeconds.h"
#include "player/ShootingController.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class BossShotsTest : public BossFixture {
 protected:
  BossShotsTest() {
    PrefabRef weapon{PrefabAsset::Load("prefabs/weapon.json")};
    gun = Instantiate(weapon, &camera->transform())->GetComponent<ShootingController>();
  }
  // Turns the view onto a point of the world and fires once the fire rate allows.
  void FireAt(Vector3 target) {
    Transform& cam = camera->transform();
    cam.SetRotation(Quaternion::LookRotation(target - cam.position()));
    Frame(10);
    gun->Shoot();
  }
  void FireAtBody() { FireAt(bossObject->transform.position() + Vector3{0, 1.6f, 0}); }
  void FireAtPoint(int i) { FireAt(points[i]->transform.position()); }
  ShootingController* gun = nullptr;
};

TEST_F(BossShotsTest, TheBodyTakesShotsOutsideAnAttackAndTheWeakPointsDuringOne) {
  Frame();
  bossObject->SendMessage("StartAttack");
  FireAtBody();
  EXPECT_EQ(pool->health, pool->MAX_HEALTH - 1) << "an idle body is hit";
  EXPECT_NE(engine.Find("BloodSplatter"), nullptr) << "the boss bleeds";

  ASSERT_TRUE(RunToAttack(0));
  FireAtBody();
  EXPECT_EQ(pool->health, pool->MAX_HEALTH - 1) << "the body ignores shots during an attack";
  Expose();
  FireAtPoint(2);
  EXPECT_EQ(pool->health, pool->MAX_HEALTH - 2);
  EXPECT_EQ(boss->currentStaggerDamage, 1) << "a weak point's shot counts toward the stagger";
  EXPECT_FALSE(points[2]->activeSelf());

  linker->EndAttackPhase();
  FireAtBody();
  EXPECT_EQ(pool->health, pool->MAX_HEALTH - 3) << "the body counts again after the attack's end";
  EXPECT_EQ(boss->currentStaggerDamage, 0);

  ASSERT_TRUE(RunToAttack(0));
  Expose();
  FireAtPoint(0);
  FireAtPoint(3);
  Frame();
  ASSERT_EQ(boss->state, BOSS_STATE::staggered);
  FireAtBody();
  EXPECT_EQ(pool->health, pool->MAX_HEALTH - 6) << "the body counts again once a stagger starts";
}

// The game's boss prefab, its attacks told by its own animation: the weak points come out
// with the slow-down, the blow lands unless a stagger cuts it off, and the attack ends idle.
class BossPrefabTest : public BossShotsTest {
 protected:
  BossPrefabTest() {
    engine.Destroy(bossObject);  // the code-built boss gives way to the prefab
    PrefabRef prefab{PrefabAsset::Load("prefabs/boss.json")};
    bossObject = Instantiate(prefab, {0, 0, 12}, Quaternion::Euler(0, 180, 0));
    boss = bossObject->GetComponent<BossController>();
    pool = bossObject->GetComponent<BossHealthController>();
    body = bossObject->GetComponent<BoxCollider>();
    group = bossObject->transform.Find("Model/Body/WeakPoints")->gameObject;
    points.clear();
    for (Transform* p : group->transform.children()) points.push_back(p->gameObject);
  }
  bool RunToExposure() {
    return RunUntil([&] { return group->activeInHierarchy(); }, boss->timeToAttack + 3);
  }
};

TEST_F(BossPrefabTest, AnAttackExposesTheWeakPointsSlowlyAndAStaggerCutsOffTheBlow) {
  // The words that explain the points, read once: they remove themselves after a second.
  GameObject* hint = engine.CreateGameObject("Hint");
  hint->SetActive(false);
  hint->AddComponent<DestroyAfterSeconds>()->lifespan = 1;
  group->GetComponent<WeakPointHint>()->hint = hint;
  Ref<GameObject> hintRef = hint;
  Frame();
  bossObject->SendMessage("StartAttack");
  ASSERT_EQ(points.size(), 4u);
  EXPECT_FALSE(group->activeInHierarchy()) << "hidden while idle";

  ASSERT_TRUE(RunToExposure());
  ASSERT_EQ(boss->state, BOSS_STATE::attacking);
  EXPECT_EQ(gc->speed, 1) << "the ride slows while the points are out";
  EXPECT_FLOAT_EQ(boss->anim->speed, 0.06f);
  EXPECT_TRUE(hint->activeSelf()) << "the first exposure explains itself";
  const int needed = boss->damageNeededToStagger;
  for (int i = 0; i < needed; ++i) FireAtPoint(i);
  Frame();
  ASSERT_EQ(boss->state, BOSS_STATE::staggered);
  EXPECT_EQ(gc->speed, boss->speedWhileBossBattle);
  RunSeconds(2.5f);
  EXPECT_EQ(health->totalHealth, HealthController::MAX_HEALTH) << "the stagger cut the blow off";
  EXPECT_EQ(boss->state, BOSS_STATE::idle);

  EXPECT_FALSE(hintRef) << "read and gone";
  ASSERT_TRUE(RunToExposure());
  ASSERT_TRUE(RunUntil([&] { return boss->state == BOSS_STATE::idle; }, 10)) << "an attack left alone ends";
  EXPECT_EQ(health->totalHealth, HealthController::MAX_HEALTH - 1) << "its blow landed";
  EXPECT_TRUE(body->enabled());
  EXPECT_FALSE(group->activeInHierarchy());
  EXPECT_EQ(gc->speed, boss->speedWhileBossBattle);
}

}  // namespace
