/*
 * Exercises physics through a running engine: ray casts and overlap queries, dynamic and kinematic
 * bodies, trigger callbacks, and components loaded from content. World pairs an engine with its
 * physics service and builds small scenes; the fixtures inherit from it, and tests that loop over
 * cases create a fresh World for each so that none affects the next. Tests change transforms or
 * component fields directly, then run frames or query at once, depending on when the change has to
 * show. Trigger tests read their results from journals attached to the objects involved. Most
 * expected distances follow from box halves, capsule and sphere radii, and a fixed step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/LoadContext.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace velmora;

namespace {

// Writes down every trigger callback its object receives.
struct TriggerJournal : Component {
  struct Entry {
    bool enter;
    Collider* other;
  };
  // Callbacks are kept in the order they arrive. The collider pointers are compared but never
  // followed, so an entry may outlive its collider.
  std::vector<Entry> entries;
  std::function<void(Collider&)> onEnter;  // optional reaction, run inside the callback
  void OnTriggerEnter(Collider& other) override {
    // The entry is written before the reaction runs, so it is there whatever the reaction disables
    // or creates.
    entries.push_back({true, &other});
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override { entries.push_back({false, &other}); }
  // Matches by collider address, so two colliders on the same object are counted apart.
  int Count(bool enter, Collider* other) const {
    int n = 0;
    for (auto& e : entries) n += e.enter == enter && e.other == other;
    return n;
  }
};

// A world with physics and the helpers that build small scenes in it.
struct World {
  static constexpr float kStep = 0.02f;  // one frame of this length runs one physics step

  Engine engine;
  // Must stay declared after engine: members are constructed in order, and the service is
  // installed into an engine that already exists.
  PhysicsService* physics = PhysicsService::Install(engine);

  GameObject* Object(const char* name, Vector3 position, Transform* parent = nullptr) {
    GameObject* go = engine.CreateGameObject(name, parent);
    // The position is local, so with a parent given it is an offset from that parent.
    go->transform.localPosition = position;
    return go;
  }
  BoxCollider* Box(const char* name, Vector3 position, Vector3 size = Vector3::one(), Transform* parent = nullptr) {
    // The size is assigned after the component was added, so the tests rely on later field changes
    // being picked up.
    auto* box = Object(name, position, parent)->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }
  Rigidbody* Body(GameObject* go, bool kinematic, bool gravity = true) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->useGravity = gravity;
    return rb;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kStep);
  }
  // Being static, this asks whichever service stands behind the static Physics calls, not the
  // physics member of a particular World.
  static std::string HitName(const Ray& ray, float range = 100, int mask = Physics::DefaultRaycastLayers) {
    RaycastHit hit;
    return Physics::Raycast(ray, range, hit, mask) ? hit.collider->name() : "";
  }
};

class PhysicsTest : public ::testing::Test, public World {};

const Ray kForward{Vector3::zero(), Vector3::forward()};

// --- ray casts ---

TEST_F(PhysicsTest, RayReturnsTheNearestSurfaceWithPointNormalAndDistance) {
  // The far box is created first, so an answer in order of creation would be wrong.
  Box("Far", {0, 0, 10});
  Box("Near", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, 100, hit));
  EXPECT_EQ(hit.collider->name(), "Near");
  EXPECT_EQ(hit.gameObject->name, "Near");
  EXPECT_EQ(hit.transform, &hit.gameObject->transform);
  // A unit box centred at z = 5 has its near face at 5 - 0.5 = 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
  EXPECT_NEAR(hit.point.z, 4.5f, 0.01f);
  EXPECT_NEAR(hit.normal.z, -1, 0.01f);

  auto all = Physics::RaycastAll(kForward, 100);
  ASSERT_EQ(all.size(), 2u);
  // The list is expected nearest first, although the boxes were created the other way round.
  EXPECT_EQ(all[0].collider->name(), "Near");
  EXPECT_EQ(all[1].collider->name(), "Far");
  // The nearest face is at 4.5, just beyond a range of 4.
  EXPECT_FALSE(Physics::Raycast(kForward, 4, hit)) << "out of range";
}

// Each case changes the near box; the ray then stops at the named collider ("" for none).
struct RayCase {
  const char* what;
  std::function<void(BoxCollider& near, Engine& e)> change;
  int mask;
  const char* expected;
};

TEST_F(PhysicsTest, RayFiltersByLayerEnabledActiveAndDestroyed) {
  // Cases expecting "Far" take the near box out of the ray's way, while those expecting "Near"
  // must leave it hit. Scaled by 4 along z the near box spans z = 3 to 7 and still stops the ray;
  // with its centre raised by 2 it spans y = 1.5 to 2.5 and the ray passes below.
  const RayCase cases[] = {
      {"untouched", [](BoxCollider&, Engine&) {}, Physics::DefaultRaycastLayers, "Near"},
      {"ignore-raycast layer", [](BoxCollider& b, Engine&) { b.gameObject->layer = Layers::IgnoreRaycast; },
       Physics::DefaultRaycastLayers, "Far"},
      {"ignore-raycast layer, all layers asked", [](BoxCollider& b, Engine&) { b.gameObject->layer = Layers::IgnoreRaycast; },
       Physics::AllLayers, "Near"},
      {"trigger", [](BoxCollider& b, Engine&) { b.isTrigger = true; }, Physics::DefaultRaycastLayers, "Near"},
      {"collider disabled", [](BoxCollider& b, Engine&) { b.SetEnabled(false); }, Physics::DefaultRaycastLayers, "Far"},
      {"object deactivated", [](BoxCollider& b, Engine&) { b.gameObject->SetActive(false); },
       Physics::DefaultRaycastLayers, "Far"},
      {"object destroyed this frame", [](BoxCollider& b, Engine& e) { e.Destroy(b.gameObject); },
       Physics::DefaultRaycastLayers, "Far"},
      {"scaled up", [](BoxCollider& b, Engine&) { b.transform().localScale = {1, 1, 4}; },
       Physics::DefaultRaycastLayers, "Near"},
      {"moved aside by code", [](BoxCollider& b, Engine&) { b.transform().localPosition = {3, 0, 5}; },
       Physics::DefaultRaycastLayers, "Far"},
      {"centre offset aside", [](BoxCollider& b, Engine&) { b.center = {0, 2, 0}; }, Physics::DefaultRaycastLayers, "Far"},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture's own world stays empty in this test, so the static calls have to answer from
    // this newer one.
    World w;
    w.Box("Far", {0, 0, 10});
    BoxCollider* nearBox = w.Box("Near", {0, 0, 5});
    EXPECT_EQ(HitName(kForward), "Near");  // the world is built before the change
    c.change(*nearBox, w.engine);
    // No frame runs between the change and the ray, so moved transforms are brought in by hand.
    // The destroyed object must be gone from the results even though its frame has not ended.
    Physics::SyncTransforms();
    EXPECT_EQ(HitName(kForward, 100, c.mask), c.expected);
  }
}

TEST_F(PhysicsTest, RayThroughAScaledBoxStopsAtItsScaledSurface) {
  auto* box = Box("Wall", {0, 0, 5});
  box->transform().localScale = {2, 2, 4};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, 100, hit));
  // Scaled by 4, the half depth is 2, which puts the near face at 5 - 2 = 3.
  EXPECT_NEAR(hit.distance, 3, 0.01f);
}

// A collider's pose is kept until something up its chain changes: after every change the
// rays hit exactly where they hit a wall built afresh with the same values.
TEST_F(PhysicsTest, AStaticWallFollowsEveryChangeUpItsChain) {
  // Records the values the wall's chain has after the changes so far, so that a second world can
  // be built directly in that state.
  struct Chain {
    Vector3 rootPosition{0, 0, 6}, wallCenter;
    Quaternion midRotation;
    Vector3 midScale = Vector3::one();
    bool underOther = false;
  };
  // Creates both possible parents in either arrangement, so the live world and the fresh one hold
  // the same objects.
  auto build = [](World& w, const Chain& c) {
    GameObject* root = w.Object("Root", c.rootPosition);
    GameObject* other = w.Object("Other", {1, 0, 8});
    GameObject* mid = w.Object("Mid", {0.5f, 0, 0}, c.underOther ? &other->transform : &root->transform);
    mid->transform.localRotation = c.midRotation;
    mid->transform.localScale = c.midScale;
    BoxCollider* wall = w.Box("Wall", {0, 0, 0.25f}, {3, 2, 1}, &mid->transform);
    wall->center = c.wallCenter;
    return wall;
  };
  // Where four rays from the side hit, in a world with that one wall (its own service: two
  // engines are alive at once).
  auto hits = [](World& w) {
    std::vector<float> out;
    for (float x : {-1.0f, 0.0f, 0.6f, 1.7f}) {
      // Made anew for each ray, so that a miss does not carry over values from the ray before it.
      RaycastHit hit;
      bool any = w.physics->Raycast({{x, 0.3f, -2}, Vector3::forward()}, 100, hit, Physics::DefaultRaycastLayers);
      out.insert(out.end(), {any ? hit.distance : -1, hit.point.x, hit.point.y, hit.point.z, hit.normal.x, hit.normal.z});
    }
    return out;
  };

  Chain c;
  BoxCollider* wall = build(*this, c);
  Frames(1);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // Fetched once and used by all cases. Its parent is still Root when the first move is applied,
  // which is why the change of parent has to come last.
  Transform* mid = wall->transform().parent();
  // Each change is made twice, in the record and in the live object; if the two drift apart, the
  // comparison below means nothing. Changes add up from case to case. The last one passes false so
  // that the middle keeps its local pose, as a fresh build under the other parent has it.
  const Case cases[] = {
      {"nothing", [] {}},
      {"the root moved", [&] { c.rootPosition.z += 1.5f; mid->parent()->localPosition = c.rootPosition; }},
      {"the middle turned", [&] { c.midRotation = Quaternion::Euler(0, 30, 0); mid->localRotation = c.midRotation; }},
      {"the middle grew", [&] { c.midScale = {1.5f, 1, 2}; mid->localScale = c.midScale; }},
      {"the centre moved", [&] { c.wallCenter = {-0.75f, 0, 0}; wall->center = c.wallCenter; }},
      {"moved under another parent", [&] { c.underOther = true; mid->SetParent(&engine.Find("/Other")->transform, false); }},
  };
  for (const Case& k : cases) {
    k.change();
    Frames(1);
    std::vector<float> seen = hits(*this);
    World fresh;
    build(fresh, c);
    fresh.Frames(1);
    // The floats are compared exactly: a pose updated step by step must equal one computed from
    // scratch, not merely come close.
    EXPECT_EQ(seen, hits(fresh)) << k.what;
  }
}

TEST_F(PhysicsTest, WhatMovedIsFoundWhereItIsNowFrameAfterFrame) {
  // Each case builds a box in front of the origin, then carries it (or what holds it) 20 m to
  // the right: rays find it there, not where it was, on the frame of the move and after it.
  struct Case {
    const char* what;
    std::function<Transform*(World&)> build;  // returns what the move carries
  };
  const Case cases[] = {
      {"scenery", [](World& w) { return &w.Box("Box", {0, 0, 5})->transform(); }},
      {"a kinematic body",
       [](World& w) {
         GameObject* car = w.Object("Car", {0, 0, 5});
         w.Body(car, true);
         w.Box("Box", {}, Vector3::one(), &car->transform);
         return &car->transform;
       }},
      {"a part inside a kinematic body",
       [](World& w) {
         GameObject* car = w.Object("Car", {0, 0, 5});
         w.Body(car, true);
         return &w.Box("Box", {}, Vector3::one(), &car->transform)->transform();
       }},
  };
  for (const Case& k : cases) {
    World w;
    Transform* moved = k.build(w);
    w.Frames(2);
    // In all three cases the 20 m are also 20 m in the world, since whatever lies above the moved
    // transform is neither turned nor scaled.
    moved->localPosition += Vector3(20, 0, 0);
    // The first pass covers the frame of the move; the other two catch a pose that slips back
    // afterwards.
    for (int frame = 0; frame < 3; ++frame) {
      w.Frames(1);
      RaycastHit hit;
      EXPECT_TRUE(w.physics->Raycast({{20, 0, 0}, Vector3::forward()}, 100, hit, Physics::DefaultRaycastLayers))
          << k.what << ", frame " << frame;
      EXPECT_NEAR(hit.distance, 4.5f, 0.01f) << k.what;
      EXPECT_FALSE(w.physics->Raycast(kForward, 100, hit, Physics::DefaultRaycastLayers)) << k.what;
    }
  }
}

TEST_F(PhysicsTest, ReenabledColliderIsHitAgain) {
  Box("Far", {0, 0, 10});
  auto* nearBox = Box("Near", {0, 0, 5});
  // No frame runs in this test, so both switches must take effect by the next ray.
  nearBox->SetEnabled(false);
  EXPECT_EQ(HitName(kForward), "Far");
  nearBox->SetEnabled(true);
  EXPECT_EQ(HitName(kForward), "Near");
}

TEST_F(PhysicsTest, HitOnABodysChildColliderReportsTheBodysObject) {
  GameObject* enemy = Object("Enemy", {0, 0, 5});
  Body(enemy, true);
  // The enemy has no collider of its own, so the hit can come from this child alone. Its centre is
  // at z = 5 - 1 = 4 and its front face at 3.75.
  BoxCollider* head = Box("Head", {0, 0, -1}, {0.5f, 0.5f, 0.5f}, &enemy->transform);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, 100, hit));
  EXPECT_EQ(hit.collider, head);
  // The hit names the child as collider, but the object and transform are those of the body that
  // owns it.
  EXPECT_EQ(hit.gameObject, enemy);
  EXPECT_EQ(hit.transform, &enemy->transform);
  EXPECT_NEAR(hit.distance, 3.75f, 0.01f);
  EXPECT_EQ(head->attachedRigidbody(), enemy->GetComponent<Rigidbody>());
  // The head now spans x from 1.75 to 2.25, clear of the ray, although the body itself has not
  // moved.
  head->transform().localPosition = {2, 0, -1};  // an animated part moves inside the body
  Frames(1);
  EXPECT_FALSE(Physics::Raycast(kForward, 100, hit));
}

TEST_F(PhysicsTest, RayFromInsideTheShootersOwnBodyPassesOutOfIt) {
  // The camera sits inside the player's capsule; the shot must reach what is in front.
  GameObject* player = Object("Player", {0, 0, 0});
  Body(player, true);
  player->AddComponent<CapsuleCollider>();
  Box("Enemy", {0, 1, 6});
  EXPECT_EQ(HitName({{0, 1, 0}, Vector3::forward()}), "Enemy");
}

TEST_F(PhysicsTest, OverlapSphereFindsEnabledCollidersTriggersIncluded) {
  Box("Solid", {1, 0, 0});
  Box("Trigger", {-1, 0, 0})->isTrigger = true;
  // Near enough to be found if it were enabled, so its absence is due to the switch and not to
  // distance.
  Box("Off", {0, 1, 0})->SetEnabled(false);
  Box("Away", {0, 0, 5});
  std::vector<std::string> names;
  // The near faces of the boxes around the origin are 0.5 away, within the radius of 0.7; the box
  // at z = 5 starts at 4.5.
  for (Collider* c : Physics::OverlapSphere(Vector3::zero(), 0.7f)) names.push_back(c->name());
  // Sorted because the test does not depend on the order in which colliders are found.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Solid", "Trigger"}));
}

// --- bodies ---

TEST_F(PhysicsTest, DynamicBodyFallsUnderGravityAndWritesItsPoseBack) {
  GameObject* ball = Object("Ball", {0, 10, 0});
  ball->AddComponent<SphereCollider>();
  Rigidbody* rb = Body(ball, false);
  Frames(50);  // one second
  // Exact free fall covers 4.905 m in a second. Fifty steps that update velocity before position
  // give about 5.00, which the tolerance allows for.
  EXPECT_NEAR(10 - ball->transform.position().y, 4.9f, 0.15f);
  EXPECT_NEAR(rb->velocity.y, -9.81f, 0.05f);
  EXPECT_NEAR(ball->transform.position().x, 0, 1e-4f);
  ball->transform.localPosition = {0, 10, 0};  // code puts it back up; it falls on from there
  Frames(1);
  // Moving the transform keeps the speed: at roughly 10 m/s, one step of 0.02 s falls 0.2 m.
  EXPECT_NEAR(ball->transform.position().y, 10 - 0.2f, 0.01f);
}

TEST_F(PhysicsTest, DynamicBodyComesToRestOnAStaticFloor) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* ball = Object("Ball", {0, 2, 0});
  ball->AddComponent<SphereCollider>();
  Body(ball, false);
  // Three seconds leave time to settle, as the drop of 1.5 m takes about 0.55 s. The floor's top
  // is at y = 0, so the ball's centre rests one radius above it.
  Frames(150);
  EXPECT_NEAR(ball->transform.position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndIgnoresGravityAndForces) {
  GameObject* player = Object("Player", {0, 1, 0});
  player->AddComponent<CapsuleCollider>();
  Rigidbody* rb = Body(player, true);
  // The impulse must have no effect while the body is kinematic.
  rb->AddForce({0, 0, 100}, ForceMode::Impulse);
  Frames(10);
  // Compared exactly: the physics step must not write a rounded pose back to a kinematic body's
  // transform.
  EXPECT_EQ(player->transform.position(), Vector3(0, 1, 0));
  player->transform.localPosition = {0, 1, 8};  // the ride moves it by code
  Frames(1);
  EXPECT_EQ(player->transform.position(), Vector3(0, 1, 8));
  EXPECT_EQ(HitName({{0, 1, 0}, Vector3::forward()}), "Player");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 1, 0}, Vector3::forward()}, 100, hit));
  // The ray starts at the capsule's old place and meets it at 8 less its radius of 0.5.
  EXPECT_NEAR(hit.distance, 7.5f, 0.01f);
}

TEST_F(PhysicsTest, KinematicBodyReleasedAtRunTimeFallsAndStopsWhenMadeKinematicAgain) {
  GameObject* player = Object("Player", {0, 20, 0});
  player->AddComponent<CapsuleCollider>();
  Rigidbody* rb = Body(player, true);
  Frames(5);
  EXPECT_EQ(player->transform.position().y, 20);
  rb->isKinematic = false;  // the fall waypoint hands the player to physics
  Frames(25);
  float fallen = 20 - player->transform.position().y;
  // Half a second of fall from rest, since 25 steps of 0.02 s have run since the release.
  EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.15f);
  rb->isKinematic = true;  // the fall trigger catches it
  // Read straight after the switch and before another frame, so any further drop shows up below.
  float caught = player->transform.position().y;
  Frames(10);
  EXPECT_EQ(player->transform.position().y, caught);
  // The speed gained in the fall must be gone as well, or it would return at the next release.
  EXPECT_EQ(rb->velocity, Vector3::zero());
}

TEST_F(PhysicsTest, AddForceChangesVelocityByMode) {
  struct Case {
    ForceMode mode;
    float mass;
    Vector3 force;
    float expectedZ;  // velocity after one step
  } cases[] = {
      {ForceMode::Impulse, 2, {0, 0, 4}, 2},
      {ForceMode::VelocityChange, 2, {0, 0, 4}, 4},
      {ForceMode::Force, 2, {0, 0, 100}, 1},          // 100 N / 2 kg over 0.02 s
      {ForceMode::Acceleration, 2, {0, 0, 50}, 1},    // 50 m/s² over 0.02 s
  };
  // Impulse divides by mass, 4 / 2 = 2, while VelocityChange ignores it and gives 4. Force and
  // Acceleration act over the length of one step.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    World w;
    GameObject* door = w.Object("Door", Vector3::zero());
    door->AddComponent<BoxCollider>();
    Rigidbody* rb = w.Body(door, false, false);
    // The mass is set before the push, because an impulse turns into velocity at the moment it is
    // added.
    rb->mass = c.mass;
    rb->AddForce(c.force, c.mode);
    w.Frames(1);
    EXPECT_NEAR(rb->velocity.z, c.expectedZ, 1e-3f);
  }
}

TEST_F(PhysicsTest, ImpulseOnABodyJustReleasedBlowsItOff) {
  // A capsule's door: kinematic until released, then one impulse along world -z.
  GameObject* door = Object("Door", {0, 1, 0});
  door->AddComponent<BoxCollider>();
  Rigidbody* rb = Body(door, true, false);
  rb->mass = 2;
  Frames(3);
  rb->isKinematic = false;
  rb->AddForce({0, 0, -4}, ForceMode::Impulse);
  // Checked before a frame runs: the release and the impulse both take effect at once, giving -4 /
  // 2 = -2.
  EXPECT_NEAR(rb->velocity.z, -2, 1e-5f);
  Frames(50);
  // With gravity off and nothing in the way, 2 units/s for 50 steps, one second, carries the door
  // 2 units.
  EXPECT_NEAR(door->transform.position().z, -2, 0.05f);
}

TEST_F(PhysicsTest, TimeScaleZeroRunsNoPhysicsSteps) {
  GameObject* ball = Object("Ball", {0, 10, 0});
  ball->AddComponent<SphereCollider>();
  Body(ball, false);
  // Frames still tick at scale zero but bring no game time for physics to use.
  engine.time.timeScale = 0;
  int64_t before = physics->stepCount();
  Frames(30);
  EXPECT_EQ(physics->stepCount(), before);
  EXPECT_EQ(ball->transform.position().y, 10);
  engine.time.timeScale = 1;
  Frames(1);
  // Exactly one more step: the 30 frames spent paused must not be made up afterwards.
  EXPECT_EQ(physics->stepCount(), before + 1);
  EXPECT_LT(ball->transform.position().y, 10);
}

// --- triggers ---

// A door volume at z = 5 and the player's kinematic capsule at the origin, each with a journal.
struct DoorScene : World {
  BoxCollider* door = nullptr;
  CapsuleCollider* player = nullptr;
  TriggerJournal* doorJournal = nullptr;
  TriggerJournal* playerJournal = nullptr;

  // The door volume spans z = 4 to 6, so the player starts well outside it. The player's object
  // has the body, which the door lacks.
  DoorScene() {
    door = Box("Door", {0, 0, 5}, {2, 2, 2});
    door->isTrigger = true;
    doorJournal = door->gameObject->AddComponent<TriggerJournal>();
    GameObject* p = Object("Player", Vector3::zero());
    player = p->AddComponent<CapsuleCollider>();
    Body(p, true);
    playerJournal = p->AddComponent<TriggerJournal>();
  }
  // Changes the transform and nothing else; enter and exit are noticed once frames run.
  void MovePlayer(float z) { player->transform().localPosition = {0, 0, z}; }
};

class TriggerTest : public ::testing::Test, public DoorScene {};

TEST_F(TriggerTest, EnterAndExitFireOnceEachOnBothObjectsWithTheOtherCollider) {
  Frames(3);
  EXPECT_TRUE(doorJournal->entries.empty());
  MovePlayer(5);
  // Several frames inside, so that an enter repeated on each step would be counted.
  Frames(5);
  MovePlayer(0);
  Frames(5);
  EXPECT_EQ(doorJournal->Count(true, player), 1);
  EXPECT_EQ(doorJournal->Count(false, player), 1);
  EXPECT_EQ(playerJournal->Count(true, door), 1);
  EXPECT_EQ(playerJournal->Count(false, door), 1);
  // Together with the counts above, a total of two rules out callbacks naming a collider other
  // than the expected one.
  EXPECT_EQ(doorJournal->entries.size(), 2u);
  EXPECT_EQ(playerJournal->entries.size(), 2u);
  EXPECT_TRUE(doorJournal->entries[0].enter);
}

TEST_F(TriggerTest, CollidersWithoutABodySetNoTriggerOff) {
  // Neither the crate nor the door has a body, so their overlap must go unreported, unlike the
  // player's.
  Box("Crate", {0, 0, 5});  // static, inside the door from the start
  Frames(3);
  EXPECT_TRUE(doorJournal->entries.empty());
}

TEST_F(TriggerTest, LeavingByDisableDeactivateOrDestroyCallsNoExit) {
  // The first three act on the player, the fourth on the door and the last on an ancestor of the
  // player. After each, the overlap ends without either side having moved out.
  const std::function<void(DoorScene&)> leaves[] = {
      [](DoorScene& t) { t.player->SetEnabled(false); },
      [](DoorScene& t) { t.player->gameObject->SetActive(false); },
      [](DoorScene& t) { t.engine.Destroy(t.player->gameObject); },
      [](DoorScene& t) { t.door->SetEnabled(false); },
      [](DoorScene& t) {  // the part inside is a child of an object destroyed this frame
        GameObject* holder = t.Object("Holder", Vector3::zero());
        t.player->transform().SetParent(&holder->transform);
        t.engine.Destroy(holder);
      },
  };
  for (size_t i = 0; i < std::size(leaves); ++i) {
    SCOPED_TRACE(i);
    DoorScene t;
    t.MovePlayer(5);
    t.Frames(2);
    // The enter must have been recorded first, otherwise a missing exit would prove nothing.
    ASSERT_EQ(t.doorJournal->Count(true, t.player), 1);
    // Some of the cases destroy the player's object and its journal with it. The refs turn false
    // then, where the raw pointers in the scene would dangle.
    Ref<TriggerJournal> playerJournal(t.playerJournal), doorJournal(t.doorJournal);
    leaves[i](t);
    t.Frames(3);
    // The one entry is the enter from before; an exit would make it two.
    EXPECT_EQ(doorJournal->entries.size(), 1u);
    // Checked where the journal still exists, which it does not once its object is destroyed.
    if (playerJournal) {
      EXPECT_EQ(playerJournal->entries.size(), 1u);
    }
  }
}

TEST_F(TriggerTest, ReenabledInsideTheVolumeEntersAgain) {
  MovePlayer(5);
  Frames(2);
  player->SetEnabled(false);
  Frames(2);
  player->SetEnabled(true);
  Frames(2);
  // Two enters with no exit between them: disabling drops the overlap silently, so enabling it
  // again counts as new.
  EXPECT_EQ(doorJournal->Count(true, player), 2);
  EXPECT_EQ(doorJournal->Count(false, player), 0);
}

TEST_F(TriggerTest, ACallbackMayDisableItsOwnColliderOrCreateAnotherVolume) {
  // A door that opens once turns its volume off as the player enters, and sets a second
  // volume where the player stands.
  BoxCollider* trap = nullptr;
  // Runs in the middle of trigger delivery, so the set of colliders changes while callbacks are
  // still being made. It captures trap by reference, which is fine because frames run only while
  // this test is active.
  doorJournal->onEnter = [&](Collider&) {
    door->SetEnabled(false);
    trap = Box("Trap", {0, 0, 5});
    trap->isTrigger = true;
  };
  MovePlayer(5);
  Frames(3);
  MovePlayer(0);
  Frames(3);
  EXPECT_EQ(doorJournal->entries.size(), 1u);
  // The player must still hear of the door, even though the door's own callback switches the door
  // off.
  EXPECT_EQ(playerJournal->Count(true, door), 1);
  // The door was off by the time the player left, so it gives no exit, whereas the trap is still
  // enabled and does.
  EXPECT_EQ(playerJournal->Count(false, door), 0);
  ASSERT_NE(trap, nullptr);
  EXPECT_EQ(playerJournal->Count(true, trap), 1);
  EXPECT_EQ(playerJournal->Count(false, trap), 1);
}

TEST_F(TriggerTest, AProjectileFlyingOnItsVelocityHitsThePlayer) {
  // The projectile is a trigger with its own body, moved by the physics step.
  GameObject* shot = Object("Shot", {0, 0, 10});
  auto* sphere = shot->AddComponent<SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 0.2f;
  Rigidbody* rb = Body(shot, false, false);
  rb->velocity = {0, 0, -5};
  auto* shotJournal = shot->AddComponent<TriggerJournal>();
  // At 5 units/s the shot goes from z = 10 to about -5, moving 0.1 per step, less than its
  // diameter of 0.4.
  Frames(150);  // three seconds at 5 units/s: through the door, then the player
  EXPECT_EQ(shotJournal->Count(true, player), 1);
  EXPECT_EQ(playerJournal->Count(true, sphere), 1);
  EXPECT_EQ(shotJournal->Count(true, door), 1);
  // Being a trigger, the shot is not stopped by what it touches and ends up beyond the player.
  EXPECT_LT(shot->transform.position().z, -1);
}

TEST_F(TriggerTest, ChildColliderOfABodyReportsToTheBodysObjectToo) {
  // Starts far outside the door, so the overlap begins with the move below.
  GameObject* enemy = Object("Enemy", {0, 0, 20});
  Body(enemy, true);
  BoxCollider* legs = Box("Legs", Vector3::zero(), Vector3::one(), &enemy->transform);
  auto* enemyJournal = enemy->AddComponent<TriggerJournal>();
  enemy->transform.localPosition = {0, 0, 5};
  Frames(2);
  EXPECT_EQ(doorJournal->Count(true, legs), 1);
  // The journal sits on the body's object and not on the legs, so the callback has to reach the
  // parent.
  EXPECT_EQ(enemyJournal->Count(true, door), 1);
}

// --- content ---

TEST_F(PhysicsTest, ComponentsLoadFromContentWithTheirFields) {
  // Makes the component types known by name before the loader meets them in the content.
  RegisterPhysicsComponents();
  auto desc = nlohmann::json::parse(R"({
    "name": "Capsule", "position": [0, 0, 5],
    "components": [
      { "type": "BoxCollider", "size": [2, 2, 2], "center": [0, 2, 0], "isTrigger": true },
      { "type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 2 },
      { "type": "Rigidbody", "isKinematic": true, "mass": 2, "useGravity": false } ] })");
  LoadContext ctx(engine, "capsule.json");
  // Awake is held back while the object is built and the deferred work runs, so components wake
  // with their fields already filled in.
  engine.SuspendAwake();
  GameObject* go = SceneLoader::BuildObject(desc, nullptr, ctx);
  ctx.RunDeferred();
  engine.ResumeAwake();
  engine.AwakeTree(go);
  auto* box = go->GetComponent<BoxCollider>();
  auto* capsule = go->GetComponent<CapsuleCollider>();
  auto* rb = go->GetComponent<Rigidbody>();
  ASSERT_TRUE(box && capsule && rb);
  EXPECT_EQ(box->size, Vector3(2, 2, 2));
  EXPECT_EQ(box->center, Vector3(0, 2, 0));
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(capsule->direction, 2);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_EQ(rb->mass, 2);
  // The capsule lies along z: 3 long, so its near end is at z = 3.5.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, 100, hit, Physics::AllLayers));
  // The box is raised by 2 and spans y = 1 to 3, so the ray at y = 0 passes under it and meets the
  // capsule.
  EXPECT_EQ(hit.collider, capsule);
  EXPECT_NEAR(hit.distance, 3.5f, 0.02f);
}

}  // namespace
