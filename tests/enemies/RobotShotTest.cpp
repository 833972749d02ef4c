// The robot's one shot and its homing projectile: firing once, the pose, the flight, contact,
// being shot down, and the chase that resumes when the projectile ends.
#include "EnemyFixture.h"
#include "enemies/DestroyAfterSeconds.h"
#include "engine/render/ParticleEffect.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Counts the "ResumeChasing" messages a stand-in robot receives.
struct ResumeCounter : Component {
  static constexpr const char* kTypeName = "ResumeCounter";
  int resumes = 0;
  // Holds the frame number of each message in arrival order, so front() is the frame in which the
  // first one came.
  std::vector<int64_t> frames;
  void ResumeChasing() {
    ++resumes;
    frames.push_back(gameObject->engine().time.frameCount);
  }
  static void Describe(TypeBuilder<ResumeCounter>& t) { t.Operation("ResumeChasing", &ResumeCounter::ResumeChasing); }
};

class ProjectileTest : public EnemyFixture {
 protected:
  ProjectileTest() { TypeOf<ResumeCounter>(); }
  // A projectile fired by a stand-in robot, flying at the player.
  BulletBehaviour* Fire(Vector3 from, float speed = 5) {
    // The shooter has no EnemyBehaviour, so its count reflects what the projectile sends and not a
    // robot's own state changes.
    shooter = engine.CreateGameObject("Robot")->AddComponent<ResumeCounter>();
    PrefabRef prefab{PrefabAsset::Load("prefabs/robot_bullet.json")};
    GameObject* go = Instantiate(prefab, from, Quaternion::identity());
    auto* b = go->GetComponent<BulletBehaviour>();
    // These three fields are the ones a real robot's shot is checked for in the first test. They
    // are set before the next frame runs, so the projectile has its target from its first update.
    b->robotParent = shooter->gameObject;
    b->target = &player->transform;
    b->speed = speed;
    return b;
  }
  // Relies on the trail being the prefab's first child; putting another child before it would make
  // this return the wrong effect or null.
  ParticleEffect* TrailOf(BulletBehaviour* b) {
    return b->transform().GetChild(0)->gameObject->GetComponent<ParticleEffect>();
  }
  ResumeCounter* shooter = nullptr;
};

size_t Bullets(const Engine& e) { return e.FindObjectsOfType<BulletBehaviour>().size(); }

TEST_F(EnemyFixture, ARobotFiresOnceThenStandsUntilItsProjectileEnds) {
  EnemyBehaviour* robot = Spawn("robot", {0, 0, 9});
  // Equal bounds leave a single possible wait of 1 s, so the 1.2 s limit below is enough and the
  // test does not depend on chance.
  robot->minTimeToShoot = robot->maxTimeToShoot = 1;
  robot->bulletSpeed = 1;  // a slow projectile, so the pose ends long before it arrives
  Frame();
  robot->StartChasing();
  ASSERT_TRUE(RunUntil([&] { return robot->state == STATE::shooting; }, 1.2f));
  const double fired = Now();
  EXPECT_TRUE(robot->alreadyShooted);
  // The robot is still outside its attacking distance, so its standing still comes from the shot
  // and not from a close attack.
  EXPECT_GT(robot->playerDistance, robot->attackingDistance);

  ASSERT_TRUE(RunUntil([&] { return Bullets(engine) == 1; }, 1)) << "made at the shoot clip's firing moment";
  EXPECT_EQ(Played("SFX/robot_shoot"), 1u);
  BulletBehaviour* bullet = engine.FindObjectOfType<BulletBehaviour>();
  EXPECT_EQ(bullet->robotParent.get(), robot->gameObject);
  EXPECT_EQ(bullet->target.get(), &player->transform);
  EXPECT_FLOAT_EQ(bullet->speed, 1);
  const Vector3 muzzle = robot->bulletPosition->position();
  // The projectile may already have flown a little by the time it is seen, so the match with the
  // muzzle is approximate.
  EXPECT_LT(Vector3::Distance(bullet->transform().position(), muzzle), 0.2f);

  ASSERT_TRUE(RunUntil([&] { return robot->state != STATE::shooting; }, 3));
  // RunUntil sees the state once a frame, so the end of the pose can be noticed up to one frame
  // late; the tiny extra term absorbs rounding.
  EXPECT_NEAR(Now() - fired, 2, kDt + 1e-6) << "a two-second firing pose";
  EXPECT_EQ(robot->state, STATE::idle);
  const Vector3 stood = robot->transform().position();
  RunSeconds(2);
  EXPECT_EQ(robot->state, STATE::idle) << "standing while its projectile flies";
  EXPECT_LT(Vector3::Distance(robot->transform().position(), stood), 1e-3f);

  ASSERT_TRUE(RunUntil([&] { return health->totalHealth == 4; }, 10)) << "the projectile reaches the player";
  // One more frame gives the robot time to act on the projectile's message before its state is
  // read.
  Frame();
  EXPECT_EQ(robot->state, STATE::chasing) << "its end sends the robot chasing again";
  // Six seconds is far more than the 1 s wait, so a second shot would have been heard by now.
  RunSeconds(6);
  EXPECT_EQ(Played("SFX/robot_shoot"), 1u) << "a robot fires once in its life";
  EXPECT_EQ(Bullets(engine), 0u);
}

TEST_F(EnemyFixture, AResumeDuringTheFiringPoseOnlyLastsUntilThePoseIsOver) {
  EnemyBehaviour* robot = Spawn("robot", {0, 0, 9});
  robot->minTimeToShoot = robot->maxTimeToShoot = 1;
  // From the shot to the last check about 3 s pass, in which the projectile covers at most 1.5
  // units. It cannot reach the player and send a resume of its own.
  robot->bulletSpeed = 0.5f;
  Frame();
  robot->StartChasing();
  ASSERT_TRUE(RunUntil([&] { return robot->state == STATE::shooting; }, 1.2f));
  const double fired = Now();
  RunSeconds(0.5f);
  // Sent by hand half a second into the pose, in place of the projectile's own message.
  robot->gameObject->SendMessage("ResumeChasing");
  Frame();
  EXPECT_EQ(robot->state, STATE::chasing);
  // Waits one frame beyond the two seconds, so that the end of the pose has been handled when the
  // state is read.
  RunUntil([&] { return Now() >= fired + 2 + kDt; });
  EXPECT_EQ(robot->state, STATE::idle);
  RunSeconds(1);
  EXPECT_EQ(robot->state, STATE::idle);
}

// A horde robot stands out of the player's reach (the player is shut in the car), so one
// whose projectile ended during its pose must not stand for good: the horde would never end.
// A robot at a stop stands, as the player can still shoot it there.
struct PoseEndCase {
  const char* name;
  bool horde;
  float bulletSpeed;  // 20: it ends during the pose; 1: it is still flying when the pose ends
  // The expected outcome: true only when the robot belongs to a horde and its projectile ended
  // within the pose.
  bool chasesAfterThePose;
};
class PoseEndTest : public EnemyFixture, public ::testing::WithParamInterface<PoseEndCase> {};

TEST_P(PoseEndTest, AHordeRobotWhoseProjectileEndedDuringThePoseComesBackToThePlayer) {
  const PoseEndCase& c = GetParam();
  EnemyBehaviour* robot = Spawn("robot", {0, 0, 9});
  robot->minTimeToShoot = robot->maxTimeToShoot = 1;
  robot->bulletSpeed = c.bulletSpeed;
  if (c.horde) {  // as a horde point makes it
    robot->isHorde = true;
    // The chase is set directly here, without StartChasing and without a frame run first, unlike
    // the robot at a stop.
    robot->state = STATE::chasing;
    robot->chaseSpeed = 2;
    robot->attackingDistance = 3;
  } else {
    Frame();
    robot->StartChasing();
  }
  ASSERT_TRUE(RunUntil([&] { return robot->state == STATE::shooting; }, 1.2f));
  const double fired = Now();
  ASSERT_TRUE(RunUntil([&] { return Bullets(engine) == 1; }, 1));
  // Any limit between the table's two speeds, 1 and 20, would do; a new row with a speed near 5
  // needs this reconsidered.
  const bool endsInThePose = c.bulletSpeed > 5;
  if (endsInThePose) {
    // At speed 20 even ten units take only half a second, well inside the two-second pose.
    ASSERT_TRUE(RunUntil([&] { return health->totalHealth == 4; }, 1.5f)) << "hit within the pose";
  }

  RunUntil([&] { return Now() >= fired + 2 + kDt; });
  EXPECT_EQ(robot->state, c.chasesAfterThePose ? STATE::chasing : STATE::idle);
  const float stood = robot->playerDistance;
  RunSeconds(2);
  if (c.chasesAfterThePose) {
    // At chaseSpeed 2 the robot can cover 4 units in these two seconds; asking for more than 2
    // leaves a margin for getting under way.
    EXPECT_LT(robot->playerDistance, stood - 2) << "it walks back to the player";
  } else {
    EXPECT_EQ(robot->state, STATE::idle);
    EXPECT_NEAR(robot->playerDistance, stood, 1e-3f) << "it stands";
  }
  if (!endsInThePose) {  // still flying: the horde robot waits for it like any robot
    ASSERT_TRUE(RunUntil([&] { return health->totalHealth == 4; }, 10));
    Frame();
    EXPECT_EQ(robot->state, STATE::chasing);
  }
}

INSTANTIATE_TEST_SUITE_P(Robots, PoseEndTest,
                         ::testing::Values(PoseEndCase{"hordeEndedInThePose", true, 20, true},
                                           PoseEndCase{"hordeStillInFlight", true, 1, false},
                                           PoseEndCase{"stopEndedInThePose", false, 20, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyFixture, AShotCountsOnWhileThePlayerIsOutOfRangeAndComesOnTheFirstFrameInRange) {
  EnemyBehaviour* robot = Spawn("robot", {0, 0, 14});
  robot->minTimeToShoot = robot->maxTimeToShoot = 0.5f;
  // In 1.5 s this speed covers 0.015 units, so the robot stays out of range until the player is
  // moved.
  robot->chaseSpeed = 0.01f;  // it barely closes in
  Frame();
  robot->StartChasing();
  RunSeconds(1.5f);
  EXPECT_FALSE(robot->alreadyShooted) << "the player is beyond distanceToShoot";
  // The wait was 0.5 s, so a counter above 1.4 shows that it neither stopped nor restarted when
  // the wait ran out.
  EXPECT_GT(robot->shootingCounter, 1.4f);
  // Brings the gap from about 14 down to about 9, the distance at which the other tests' robots
  // fire.
  MovePlayer({0, 0, 5});
  Frame();
  EXPECT_EQ(robot->state, STATE::shooting);
  EXPECT_EQ(robot->shootingCounter, 0);
}

TEST_F(EnemyFixture, AZombieNeverFires) {
  EnemyBehaviour* zombie = Spawn("zombie", {0, 0, 9});
  zombie->minTimeToShoot = zombie->maxTimeToShoot = 0.2f;
  Frame();
  zombie->StartChasing();
  // More than seven times the 0.2 s wait, so a zombie able to fire would have done so.
  RunSeconds(1.5f);
  EXPECT_FALSE(zombie->alreadyShooted);
  EXPECT_NE(zombie->state, STATE::shooting);
}

TEST_F(ProjectileTest, ItHomesOnThePlayerHurtsOnceAndIsGoneASecondAfterContact) {
  BulletBehaviour* b = Fire({0, 1, 6});
  Frame();
  Vector3 p0 = b->transform().position();
  Frame();
  Vector3 p1 = b->transform().position();
  // One frame's step is speed times frame time, here 5 * kDt.
  EXPECT_NEAR(Vector3::Distance(p0, p1), 5 * kDt, 1e-4f);
  Vector3 toPlayer = (player->transform.position() - p0).normalized();
  // The dot product of two unit vectors is 1 when they point the same way, so this compares
  // direction apart from length.
  EXPECT_NEAR(Vector3::Dot((p1 - p0).normalized(), toPlayer), 1, 1e-4f);

  // The Ref turns false once the object is destroyed, which the raw pointer b cannot show; b must
  // not be used after that.
  Ref<GameObject> go = b->gameObject;
  ASSERT_TRUE(RunUntil([&] { return health->totalHealth < 5; }, 3));
  const double hit = Now();
  EXPECT_EQ(health->totalHealth, 4);
  EXPECT_FALSE(TrailOf(b)->isEmitting());
  EXPECT_EQ(shooter->resumes, 1);
  RunUntil([&] { return Now() >= hit + 0.9; });
  ASSERT_TRUE(go);
  EXPECT_EQ(health->totalHealth, 4) << "one contact, one hit";
  EXPECT_LT(Vector3::Distance(go->transform.position(), player->transform.position()), 1e-3f)
      << "it keeps homing, landing on the target without overshooting";
  RunUntil([&] { return !go; }, 0.2f);
  EXPECT_FALSE(go);
  // The removal itself sends no second message.
  EXPECT_EQ(shooter->resumes, 1);
}

TEST_F(ProjectileTest, AgainstAnInvulnerablePlayerItStillStopsAndGoes) {
  health->isInvulnerable = true;
  BulletBehaviour* b = Fire({0, 1, 3});
  Ref<GameObject> go = b->gameObject;
  // Health cannot drop here, so the message to the shooter serves as the sign of contact.
  ASSERT_TRUE(RunUntil([&] { return shooter->resumes > 0; }, 2));
  const double hit = Now();
  EXPECT_EQ(health->totalHealth, 5);
  RunUntil([&] { return !go; }, 1.2f);
  EXPECT_FALSE(go);
  EXPECT_NEAR(Now() - hit, 1, kDt + 1e-6);
}

TEST_F(ProjectileTest, ShotDownItHaltsCallsTheRobotEveryFrameAndIsGoneASecondLater) {
  BulletBehaviour* b = Fire({0, 1, 8});
  Frame(3);
  b->gameObject->SendMessage("ReceiveDamage", 1);
  EXPECT_EQ(b->bulletHealth, 0);
  Frame();
  // This is the frame in which the first message is expected; it is compared with the recorded
  // frames below.
  const int64_t first = engine.time.frameCount;
  Ref<GameObject> go = b->gameObject;
  RunUntil([&] { return !go; }, 2);
  EXPECT_FALSE(go);
  const int64_t gone = engine.time.frameCount;
  EXPECT_NEAR(static_cast<double>(gone - first) * kDt, 1, 2 * kDt) << "repeated stops do not put the removal off";
  EXPECT_GE(shooter->resumes, 29) << "one \"ResumeChasing\" in each frame of its last second";
  EXPECT_EQ(shooter->frames.front(), first);
  EXPECT_EQ(health->totalHealth, 5);
}

TEST_F(ProjectileTest, AShotDownProjectileStillHurtsAPlayerCarriedIntoIt) {
  BulletBehaviour* b = Fire({0, 1, 6});
  Frame();
  b->ReceiveDamage(1);
  Frame(2);
  const Vector3 at = b->transform().position();
  Frame(5);
  EXPECT_LT(Vector3::Distance(b->transform().position(), at), 1e-5f) << "it no longer moves";
  // The player is put on the floor directly below the halted projectile, so the contact comes from
  // the player's move and not from flight.
  MovePlayer({at.x, 0, at.z});
  // Ten frames have passed since the hit, still within the projectile's last second.
  Frame(3);
  EXPECT_EQ(health->totalHealth, 4);
}

TEST_F(ProjectileTest, WhenItsRobotIsGoneItFliesOnAndEndsQuietly) {
  BulletBehaviour* b = Fire({0, 1, 4});
  // Only the robot is destroyed; the projectile must cope with an empty robotParent both in flight
  // and at contact.
  engine.Destroy(shooter->gameObject);
  Frame();
  ASSERT_FALSE(b->robotParent);
  ASSERT_TRUE(RunUntil([&] { return health->totalHealth == 4; }, 2));
  Ref<GameObject> go = b->gameObject;
  RunSeconds(1.1f);
  EXPECT_FALSE(go);
  for (auto& line : engine.log.lines()) EXPECT_NE(line.level, Log::Level::Error) << line.text;
}

TEST_F(EnemyFixture, DestroyAfterSecondsRemovesItsObjectLifespanAfterItsFirstFrame) {
  // Letting time pass first makes the test fail if the lifespan were counted from the engine's
  // start.
  Frame(5);
  auto* timed = engine.CreateGameObject("Spark")->AddComponent<DestroyAfterSeconds>();
  EXPECT_FLOAT_EQ(timed->lifespan, 3);
  Ref<GameObject> go = timed->gameObject;
  Frame();
  const double first = Now();
  RunUntil([&] { return Now() >= first + 2.95; });
  EXPECT_TRUE(go);
  RunUntil([&] { return !go; }, 0.2f);
  EXPECT_FALSE(go);
}

}  // namespace
