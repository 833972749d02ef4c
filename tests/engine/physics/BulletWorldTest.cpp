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
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : scenery) world.removeCollisionObject(o.get());
  }
  void Refresh(btCollisionObject& o) {
    if constexpr (std::is_same_v<WorldType, BulletWorld>) world.Refresh(o);
    else world.updateSingleAabb(&o);
  }
  void Step(int n) {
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
    for (size_t i = kKinematic; i < bodies.size(); ++i) Refresh(*bodies[i]);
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
