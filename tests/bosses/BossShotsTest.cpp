// The player's weapon against the boss: its ray reaches the weak points and the body through
// the same messages the game's shots send.
#include "BossFixture.h"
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

}  // namespace
