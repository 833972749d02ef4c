#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/BulletScene.h"

using namespace velmora;

namespace {

// One Bullet world of scenery, kinematic bodies and falling balls, driven as BulletScene
// drives it: every move of an object is followed by a refresh of its box.
template <class WorldType>
struct Rig {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  WorldType world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape floorShape{btVector3(50, 0.5f, 50)};
  btSphereShape ball{0.3f};
  std::vector<std::unique_ptr<btCollisionObject>> scenery;
  std::vector<std::unique_ptr<btRigidBody>> bodies;  // kinematic first, then the balls
  static constexpr int kKinematic = 3;

  Rig() {
    for (int i = 0; i < 21; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(i == 0 ? static_cast<btCollisionShape*>(&floorShape) : &box);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), i == 0 ? btVector3(0, -0.5f, 0) : btVector3(i * 1.5f - 15, 1, 3)));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      scenery.push_back(std::move(o));
    }
    for (int i = 0; i < 5; ++i) {
      bool kinematic = i < kKinematic;
      btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : 1, nullptr, kinematic ? static_cast<btCollisionShape*>(&box) : &ball);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(i * 2.0f - 4, kinematic ? 1 : 4, 0));
      if (!kinematic) ball.calculateLocalInertia(1, info.m_localInertia);
      auto b = std::make_unique<btRigidBody>(info);
      b->setActivationState(DISABLE_DEACTIVATION);
      if (kinematic) b->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      world.addRigidBody(b.get());
      bodies.push_back(std::move(b));
    }
  }
  ~Rig() {
    for (auto& b : bodies)
      if (b->isInWorld()) world.removeRigidBody(b.get());
    for (auto& o : scenery) world.removeCollisionObject(o.get());
  }
  void Refresh(btCollisionObject& o) {
    if constexpr (std::is_same_v<WorldType, BulletWorld>) world.Refresh(o);
    else world.updateSingleAabb(&o);
  }
  void Step(int n, bool still = false) {
    if constexpr (std::is_same_v<WorldType, BulletWorld>) world.SetStill(still);
    // The kinematic bodies walk through the balls and the scenery; now and then a box of the
    // scenery is carried elsewhere.
    for (int k = 0; k < kKinematic; ++k) {
      btRigidBody& b = *bodies[static_cast<size_t>(k)];
      b.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.1f * n), btVector3(k * 2.0f - 4, 1, 0.2f * n - 2)));
      Refresh(b);
    }
    if (n % 7 == 3) {
      btCollisionObject& o = *scenery[static_cast<size_t>(1 + n % 20)];
      o.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.5f * n - 10, 1, 0.5f)));
      Refresh(o);
    }
    world.stepSimulation(1 / 30.0f, 0, 1 / 30.0f);
    if constexpr (std::is_same_v<WorldType, BulletWorld>) world.SetStill(false);
    for (size_t i = kKinematic; i < bodies.size(); ++i)
      if (bodies[i]->isInWorld()) Refresh(*bodies[i]);
  }

  // Where every object stands in the broadphase, in words: the stage lists in order, each
  // proxy's stage and box, the trees' sizes, the pairs in order, the balls' poses.
  std::vector<float> State() const {
    std::vector<const btCollisionObject*> all;
    for (auto& o : scenery) all.push_back(o.get());
    for (auto& b : bodies) all.push_back(b.get());
    auto index = [&](const void* owner) {
      for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == owner) return static_cast<float>(i);
      return -1.0f;
    };
    std::vector<float> s;
    for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage) {
      for (btDbvtProxy* p = broadphase.m_stageRoots[stage]; p; p = p->links[1]) s.push_back(index(p->m_clientObject));
      s.push_back(-2);
    }
    for (const btCollisionObject* o : all) {
      auto* p = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
      if (!p) continue;
      s.push_back(static_cast<float>(p->stage));
      for (int a = 0; a < 3; ++a) s.insert(s.end(), {p->m_aabbMin[a], p->m_aabbMax[a]});
    }
    s.insert(s.end(), {static_cast<float>(broadphase.m_sets[0].m_leaves), static_cast<float>(broadphase.m_sets[1].m_leaves)});
    const btBroadphasePairArray& pairs = broadphase.m_paircache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
      s.insert(s.end(), {index(pairs[i].m_pProxy0->m_clientObject), index(pairs[i].m_pProxy1->m_clientObject)});
    for (size_t i = kKinematic; i < bodies.size(); ++i) {
      const btTransform& t = bodies[i]->getWorldTransform();
      for (int a = 0; a < 3; ++a) s.push_back(t.getOrigin()[a]);
    }
    s.push_back(-3);
    for (auto* o : all)
      if (o->getBroadphaseHandle()) s.push_back(static_cast<float>(o->getCompanionId() < 0));
    return s;
  }
};

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

TEST(BulletWorldTest, StepsLeaveTheBroadphaseAsBulletsOwnWorldDoes) {
  Rig<btDiscreteDynamicsWorld> plain;
  Rig<BulletWorld> ours;
  ASSERT_TRUE(SameBits(plain.State(), ours.State()));
  for (int n = 0; n < 60; ++n) {
    plain.Step(n);
    ours.Step(n);
    ASSERT_TRUE(SameBits(plain.State(), ours.State())) << "after step " << n;
  }
  EXPECT_GT(plain.broadphase.m_paircache->getNumOverlappingPairs(), 0) << "the balls lie on the floor";
}

// With the balls taken out, our world is stepped still (no velocities for the kinematic
// bodies, no search for pairs, no islands); put back in the path of a kinematic box, the balls
// are pushed by the velocity that box is given from the pose the still steps saved.
TEST(BulletWorldTest, StillStepsLeaveTheWorldAsBulletsOwnStepsDo) {
  Rig<btDiscreteDynamicsWorld> plain;
  Rig<BulletWorld> ours;
  auto balls = [](auto& rig, bool in) {
    for (size_t i = rig.kKinematic; i < rig.bodies.size(); ++i) {
      btRigidBody& b = *rig.bodies[i];
      if (!in) {
        rig.world.removeRigidBody(&b);
        continue;
      }
      // Just ahead of the middle kinematic box, which walks along z.
      b.setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), btVector3(-2.2f + 0.4f * static_cast<float>(i - 3), 0.4f, 6.9f)));
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      rig.world.addRigidBody(&b);
    }
  };
  bool sawStill = false;
  for (int n = 0; n < 70; ++n) {
    if (n == 20) balls(plain, false), balls(ours, false);
    if (n == 40) balls(plain, true), balls(ours, true);
    const bool still = n >= 20 && n < 40;
    plain.Step(n);
    ours.Step(n, still);
    if (still) {
      ours.world.SetStill(true);
      sawStill = sawStill || ours.world.still();
      ours.world.SetStill(false);
    }
    ASSERT_TRUE(SameBits(plain.State(), ours.State())) << "after step " << n;
  }
  EXPECT_TRUE(sawStill);
  EXPECT_GT(plain.bodies[3]->getWorldTransform().getOrigin().z(), 7.5f) << "the box pushed a ball";
  ours.world.SetStill(true);
  EXPECT_FALSE(ours.world.still()) << "balls are in the world";
}
