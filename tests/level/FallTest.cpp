// A waypoint that hands the player over to physics: the player falls under gravity.
#include "RideFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"

using namespace velmora;
using namespace velmora::test;

TEST_F(RideFixture, AWaypointWithPlayerFallDropsThePlayerUnderGravity) {
  PhysicsService* physics = PhysicsService::Install(engine);
  auto* body = player->AddComponent<Rigidbody>();
  body->isKinematic = true;  // the ride places the player
  player->AddComponent<CapsuleCollider>();
  Waypoint({0, 0, 0});
  WaypointBehaviour* edge = Waypoint({0, 0, 2});
  edge->forceStop = true;
  edge->playerFall = true;
  Waypoint({0, 0, 10});
  Controller(3);

  ASSERT_TRUE(ArrivedAt(2));
  EXPECT_NEAR(PlayerPosition().y, 0, 1e-5f);  // riding, the body went where the ride put it
  EXPECT_FALSE(body->isKinematic);
  ASSERT_GT(physics->stepCount(), 0);

  float y0 = PlayerPosition().y;
  double t0 = engine.time.time;
  RunSeconds(1);
  double t = engine.time.time - t0;
  float expectedDrop = 0.5f * 9.81f * static_cast<float>(t * t);
  // Whole fixed steps only: the fall may lag the formula by one step.
  EXPECT_NEAR(y0 - PlayerPosition().y, expectedDrop, 0.25f);
  EXPECT_LT(body->velocity.y, -8.5f);
}
