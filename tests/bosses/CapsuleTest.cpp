/*
 * Drops the real capsule template from a chosen height and follows it through the fall, the
 * landing, the door that flies off and lets the enemy out, and the sinking away. The tests wait on
 * the count of crash sounds and of released enemies, then compare the clock with the moment of
 * landing, from which the later times are measured.
 */
#include "bosses/SetPieceFixture.h"
#include "engine/physics/Rigidbody.h"

namespace velmora::test {
namespace {

class CapsuleTest : public SetPieceFixture {
 protected:
  // The real capsule template, dropped from `height` at 10 units ahead, turned by `yaw`.
  CapsuleBehaviour* Drop(float height, float yaw = 0, IN_CAPSULE holds = IN_CAPSULE::zombie) {
    PrefabRef prefab{PrefabAsset::Load("prefabs/capsule.json")};
    GameObject* go = Instantiate(prefab, {1, height, 10}, Quaternion::Euler(0, yaw, 0));
    auto* capsule = go->GetComponent<CapsuleBehaviour>();
    capsule->enemyInCapsule = holds;
    return capsule;
  }
  size_t Crashes() const { return PlayedClip("SFX/capsule_break"); }
  std::vector<EnemyBehaviour*> Released() const { return Living(&EnemyBehaviour::isSecondBossMinion); }
};

TEST_F(CapsuleTest, ItFallsLandsReleasesItsEnemyAndSinksAway) {
  CapsuleBehaviour* capsule = Drop(12);
  // A Ref reads as null once its object is destroyed, which the last wait needs; the plain capsule
  // pointer must not be followed after that.
  Ref<GameObject> object = capsule->gameObject;
  Frame();
  EXPECT_NEAR(capsule->transform().position().y, 12 - 30 * kDt, 1e-4f);
  ASSERT_TRUE(RunUntil([&] { return Crashes() == 1; }, 1));
  const double landed = Now();
  // 12 units at 30 units per second take 0.4 s. The clock itself is compared, so no time may be
  // spent before the drop.
  EXPECT_NEAR(landed, 12.0 / 30, 2 * kDt);
  EXPECT_EQ(capsule->transform().position(), Vector3(1, 0, 10)) << "the overshoot undone, nothing else moved";
  EXPECT_EQ(shaker->activeShakes(), 1u);

  ASSERT_TRUE(RunUntil([&] { return !Released().empty(); }, 3));
  EXPECT_NEAR(Now() - landed, 2, 2 * kDt);
  EnemyBehaviour* enemy = Released()[0];
  EXPECT_EQ(enemy->state, STATE::chasing) << "it chases at once";
  EXPECT_EQ(enemy->transform().parent(), nullptr) << "the enemy is not the capsule's";
  EXPECT_EQ(enemy->transform().position(), capsule->enemyPosition->position());
  EXPECT_FALSE(capsule->doorRb->isKinematic);
  EXPECT_EQ(Crashes(), 2u) << "one crash at landing, one for the door";

  ASSERT_TRUE(RunUntil([&] { return capsule->canDisappear; }, 5));
  EXPECT_NEAR(Now() - landed, 6.5, 2 * kDt);
  Frame();
  // The sinking starts from y = 0 at 30 / 5 = 6 units per second; 7 units at that speed take about
  // 1.17 s, so the capsule is gone some 7.67 s after landing.
  EXPECT_NEAR(capsule->transform().position().y, -6 * kDt, 1e-4f) << "it sinks at a fifth of its fall";
  ASSERT_TRUE(RunUntil([&] { return !object; }, 2));
  EXPECT_NEAR(Now() - landed, 6.5 + 7.0 / 6, 3 * kDt);
  EXPECT_EQ(Crashes(), 2u);
  EXPECT_EQ(Released().size(), 1u) << "the enemy stays when its capsule goes";
}

TEST_F(CapsuleTest, ACapsuleMadeOnTheFloorLandsOnItsFirstFrame) {
  CapsuleBehaviour* capsule = Drop(0);
  Frame();
  EXPECT_EQ(Crashes(), 1u);
  EXPECT_EQ(capsule->transform().position().y, 0);
  // The two steps bracket the release: nobody is out one frame short of 2 s, and one enemy is out
  // a frame past it.
  RunSeconds(2 - kDt);
  EXPECT_TRUE(Released().empty());
  Frame(2);
  EXPECT_EQ(Released().size(), 1u);
}

TEST_F(CapsuleTest, TheDoorAlwaysFliesAlongWorldMinusZ) {
  // A push along the capsule's own axis would turn with the yaw: it would show in x at 90 and 237
  // degrees and reverse z at 180.
  for (float yaw : {0.f, 90.f, 180.f, 237.f}) {
    CapsuleBehaviour* capsule = Drop(0, yaw);
    Rigidbody* door = capsule->doorRb.get();
    Frame();
    RunUntil([&] { return !door->isKinematic; }, 3);
    ASSERT_FALSE(door->isKinematic) << yaw;
    Vector3 v = door->velocity;
    EXPECT_LT(v.z, -1) << yaw;
    EXPECT_NEAR(v.x, 0, 1e-3f) << yaw;
    engine.Destroy(capsule->gameObject);
  }
}

// Each kind comes out of its own template; without sound effects the crashes are skipped.
struct HoldsCase {
  const char* name;
  IN_CAPSULE holds;
  const char* templateName;
  KIND kind;
  bool sfxOn;
};
class CapsuleHoldsTest : public CapsuleTest, public ::testing::WithParamInterface<HoldsCase> {};

TEST_P(CapsuleHoldsTest, ReleasesTheEnemyItHolds) {
  const HoldsCase& c = GetParam();
  Frame();
  settings->sfxOn = c.sfxOn;
  Drop(3, 0, c.holds);
  // The fall takes 3 / 30 = 0.1 s and the door 2 s more, so the enemy is out at about 2.1 s.
  RunSeconds(2.5f);
  ASSERT_EQ(Released().size(), 1u);
  EXPECT_EQ(Released()[0]->name(), c.templateName);
  // The mutant case expects KIND::zombie, so only the name check above tells a mutant from a
  // zombie.
  EXPECT_EQ(Released()[0]->typeOfEnemy, c.kind) << "its death must reach the final boss";
  EXPECT_EQ(Crashes(), c.sfxOn ? 2u : 0u);
}
INSTANTIATE_TEST_SUITE_P(Kinds, CapsuleHoldsTest,
                         ::testing::Values(HoldsCase{"zombie", IN_CAPSULE::zombie, "Zombie", KIND::zombie, true},
                                           HoldsCase{"robot", IN_CAPSULE::robot, "Robot", KIND::robot, true},
                                           HoldsCase{"mutantSilent", IN_CAPSULE::mutant, "CapsuleMutant",
                                                     KIND::zombie, false}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmora::test
