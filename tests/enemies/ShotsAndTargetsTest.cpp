// The player's weapon against real enemies and projectiles, and the stop's choice of the
// nearest living enemy that the easy-mode button turns the view to.
#include "EnemyFixture.h"
#include "player/ShootingController.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The game's weapon in the player's hand.
class ShotsTest : public EnemyFixture {
 protected:
  ShotsTest() {
    PrefabRef weapon{PrefabAsset::Load("prefabs/weapon.json")};
    gun = Instantiate(weapon, &camera->transform())->GetComponent<ShootingController>();
  }
  void Fire() {
    Frame(10);  // past the fire rate
    gun->Shoot();
  }
  ShootingController* gun = nullptr;
};

TEST_F(ShotsTest, AShotStaggersAnEnemyAndADeadBodyLetsTheNextShotThrough) {
  EnemyBehaviour* front = Spawn("zombie", {0, 0, 6});
  EnemyBehaviour* behind = Spawn("zombie", {0, 0, 11});
  Frame();
  Fire();
  EXPECT_EQ(front->health, 4);
  EXPECT_TRUE(front->isStaggered);
  EXPECT_EQ(behind->health, 5) << "the front enemy stops the ray";
  EXPECT_EQ(engine.Find("BloodSplatter"), nullptr) << "enemies do not bleed splatters";
  for (int i = 0; i < 4; ++i) Fire();
  Frame();
  ASSERT_EQ(front->state, STATE::dead);
  Fire();
  EXPECT_EQ(behind->health, 4) << "the body no longer stops the ray";
  EXPECT_EQ(front->health, 0);
}

TEST_F(ShotsTest, AShotDownsAFlyingProjectile) {
  PrefabRef prefab{PrefabAsset::Load("prefabs/robot_bullet.json")};
  GameObject* go = Instantiate(prefab, {0, 1.6f, 9}, Quaternion::identity());
  auto* bullet = go->GetComponent<BulletBehaviour>();
  bullet->target = &player->transform;
  bullet->speed = 0.5f;
  Frame();
  Fire();
  EXPECT_EQ(bullet->bulletHealth, 0);
  const Vector3 at = go->transform.position();
  Frame(5);
  EXPECT_EQ(go->transform.position(), at);
  EXPECT_EQ(engine.Find("BloodSplatter"), nullptr);
}

// A ride of three waypoints: the start, a stop just ahead that owns the group, and the end.
class NearestTest : public ShotsTest {
 protected:
  WaypointBehaviour* RideTo(const std::vector<std::pair<std::string, Vector3>>& group) {
    GameObject* path = engine.CreateGameObject("Path");
    auto waypoint = [&](const char* name, Vector3 at) {
      GameObject* w = engine.CreateGameObject(name, &path->transform);
      w->transform.localPosition = at;
      return w;
    };
    waypoint("Start", {0, 0, 0})->AddComponent<WaypointBehaviour>();
    GameObject* stop = waypoint("Stop", {0, 0, 0.3f});
    for (auto& [kind, at] : group) Spawn(kind, at, &stop->transform);
    auto* w = stop->AddComponent<WaypointBehaviour>();
    w->isLocked = true;
    waypoint("End", {0, 0, 30})->AddComponent<WaypointBehaviour>();
    gc->movementPointsParent = &path->transform;
    return w;
  }
  // The player's heading in degrees from +z, positive to the right.
  float Yaw() const {
    Vector3 f = player->transform.forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  }
  static float YawTo(Vector3 from, Vector3 to) { return std::atan2(to.x - from.x, to.z - from.z) * Mathf::Rad2Deg; }
};

TEST_F(NearestTest, TheStopChoosesTheNearestLivingEnemyByTheEnemiesOwnMeasure) {
  WaypointBehaviour* stop = RideTo({{"zombie", {-3, 0, 9}}, {"robot", {6, 0, 3}}, {"zombie", {0, 0, 12}}});
  for (int i = 0; i < 3; ++i) {
    EnemyOf(stop, i)->chaseSpeed = 0;  // they stand where they are, woken or not
    EnemyOf(stop, i)->minTimeToShoot = EnemyOf(stop, i)->maxTimeToShoot = 100;
  }
  ASSERT_TRUE(RunUntil([&] { return gc->movementState == GameController::MOVEMENT_STATE::shoot; }, 2));
  Frame();
  EXPECT_EQ(stop->nearestEnemy.get(), EnemyOf(stop, 1)->gameObject);

  RunSeconds(1);  // the turn toward the next waypoint is over
  gun->RotateTowardsNearestEnemy();
  RunSeconds(0.5f);
  GameObject* robot = EnemyOf(stop, 1)->gameObject;
  EXPECT_NEAR(Yaw(), YawTo(player->transform.position(), robot->transform.position()), 1.5f)
      << "the easy-mode button turns the view to it";

  Kill(EnemyOf(stop, 1));
  Frame(2);
  EXPECT_EQ(stop->nearestEnemy.get(), EnemyOf(stop, 0)->gameObject) << "a dead enemy is never chosen over a living one";
  gun->RotateTowardsNearestEnemy();
  RunSeconds(0.5f);
  EXPECT_NEAR(Yaw(), YawTo(player->transform.position(), EnemyOf(stop, 0)->transform().position()), 1.5f);

  Kill(EnemyOf(stop, 0));
  Kill(EnemyOf(stop, 2));
  Frame(2);
  EXPECT_EQ(stop->nearestEnemy.get(), EnemyOf(stop, 2)->gameObject) << "all dead: the last one left";
  EXPECT_EQ(stop->childCount, 0);
}

}  // namespace
