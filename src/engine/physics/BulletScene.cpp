#include "engine/physics/BulletScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/SameBits.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"

namespace velmora {

namespace {

// What a Bullet collision object's user pointer points at.
constexpr int kOwnObject = 1;  // a ColliderProxy
constexpr int kBodyObject = 2; // a BodyProxy

// An object's second user index: whether its box stands as its shape and pose give it.
constexpr int kBoxCurrent = 1;

constexpr float kMinExtent = 1e-3f;   // shapes never shrink below this (world units)
constexpr float kMaxRayLength = 1e5f; // "infinite" rays stop here, well inside float range

// Broadphase groups: statics and kinematics need no contacts with each other, triggers
// none at all (their overlaps are tested on their own).
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kAll = btBroadphaseProxy::AllFilter;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Our quaternions and Bullet's share the same algebra (x, y, z, w; q * v * q^-1).
btQuaternion ToBt(Quaternion q) {
  Quaternion n = q.normalized();
  return {n.x, n.y, n.z, n.w};
}
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float AxisOf(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Collects every hit; the broadphase filter is ours (layers), so Bullet's is bypassed.
struct CollectRay : btCollisionWorld::RayResultCallback {
  struct Hit {
    const btCollisionObject* object;
    int childIndex;
    float fraction;
    btVector3 normal;
  };
  std::vector<Hit> hits;
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet may hand over the normal in the struck object's local space; it is turned into world
    // space here because Raycast passes it on as it is.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Compound shapes report the struck child in the triangle index.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    hits.push_back({r.m_collisionObject, child, static_cast<float>(r.m_hitFraction), n});
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // stays 1: keep collecting
  }
};

struct CollectCandidates : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*> objects;
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

struct PenetrationTest : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet can also report points of shapes that are near but still apart, with a positive
    // distance. Exact touching, at distance 0, counts as a hit.
    if (cp.getDistance() <= 0) hit = true;
    return 0;
  }
};

}  // namespace

void BulletWorld::Refresh(btCollisionObject& o) {
  // In a still world the broadphase's search for pairs around a moved box meets only pairs
  // that the filters turn down, and the count of meetings it keeps is read only where pairs
  // stand, which none do until the step ends: the search is left out.
  const bool deferred = broadphase_.m_deferedcollide;
  broadphase_.m_deferedcollide = deferred || still_;
  updateSingleAabb(&o);
  broadphase_.m_deferedcollide = deferred;
  // A dynamic body's box also covers where it is heading, which the step changes.
  o.setUserIndex2(o.isStaticOrKinematicObject() ? kBoxCurrent : 0);
}

void BulletWorld::SetStill(bool still) {
  still_ = false;
  if (!still || getNumConstraints() > 0 || broadphase_.getOverlappingPairCache()->getNumOverlappingPairs() > 0) return;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (!m_nonStaticRigidBodies[i]->isKinematicObject()) return;
  still_ = true;
}

void BulletWorld::saveKinematicState(btScalar timeStep) {
  if (!still_ || timeStep == 0) {
    btDiscreteDynamicsWorld::saveKinematicState(timeStep);
    return;
  }
  // Bullet works out here the velocity of each kinematic body, for the solver to push
  // dynamic bodies with; a still world has none to push, so they go unread. The pose saved
  // is what the next step with a dynamic body works its velocities out from, so that stays.
  // A body that may fall asleep reads its velocity for that, and one with a motion state
  // takes its pose from it: those keep Bullet's own way.
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
    if (body->getMotionState() || body->getActivationState() != DISABLE_DEACTIVATION)
      body->saveKinematicState(timeStep);
    else
      body->setInterpolationWorldTransform(body->getWorldTransform());
  }
}

void BulletWorld::calculateSimulationIslands() {
  if (!still_) btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void BulletWorld::solveConstraints(btContactSolverInfo& info) {
  if (!still_) btDiscreteDynamicsWorld::solveConstraints(info);
}

void BulletWorld::updateAabbs() {
  if (RestageAll()) return;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
    if (o->getUserIndex2() != kBoxCurrent) {
      Refresh(*o);
      continue;
    }
    // Still handed over: the broadphase moves a box it has not heard of for two steps into
    // its resting tree, which changes the order that queries and new pairs come in.
    Restage(*static_cast<btDbvtProxy*>(o->getBroadphaseHandle()));
  }
}

// Bullet's broadphase (as of 3.24, checked below), handed the box a proxy has and whose tree
// leaf holds it, counts the call, leaves its trees as they are and moves the proxy to the
// head of the current stage's list; the box itself stays. That is done here without the
// arithmetic; any other proxy goes through the broadphase itself.
static_assert(BT_BULLET_VERSION == 324, "check Restage against this Bullet's btDbvtBroadphase::setAabb");

bool BulletWorld::RestageAll() {
  // Restage moves each proxy in turn to the head of the current stage's list. When every
  // object of the world is restaged (its box stands, in the moving tree, inside its leaf),
  // that list ends as all of them in the reverse of the world's order and the other lists
  // empty, whatever they held: built so directly, without unlinking each from where it was.
  if (!m_forceUpdateAllAabbs) return false;
  const int n = m_collisionObjects.size();
  for (int i = 0; i < n; ++i) {
    const btCollisionObject* o = m_collisionObjects[i];
    const auto* p = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
    if (o->getUserIndex2() != kBoxCurrent || !p || p->stage == btDbvtBroadphase::STAGECOUNT ||
        !p->leaf->volume.Contain(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax)))
      return false;
  }
  btDbvtBroadphase& b = broadphase_;
  for (btDbvtProxy*& root : b.m_stageRoots) root = nullptr;
  btDbvtProxy* head = nullptr;
  for (int i = 0; i < n; ++i) {
    auto* p = static_cast<btDbvtProxy*>(m_collisionObjects[i]->getBroadphaseHandle());
    p->links[0] = nullptr;
    p->links[1] = head;
    if (head) head->links[0] = p;
    head = p;
    p->stage = b.m_stageCurrent;
  }
  b.m_stageRoots[b.m_stageCurrent] = head;
  b.m_updates_call += n;
  return true;
}

void BulletWorld::Restage(btDbvtProxy& p) {
  btDbvtBroadphase& b = broadphase_;
  if (p.stage == btDbvtBroadphase::STAGECOUNT ||
      !p.leaf->volume.Contain(btDbvtVolume::FromMM(p.m_aabbMin, p.m_aabbMax))) {
    const btVector3 lo = p.m_aabbMin, hi = p.m_aabbMax;
    b.setAabb(&p, lo, hi, m_dispatcher1);
    return;
  }
  ++b.m_updates_call;
  btDbvtProxy*& from = b.m_stageRoots[p.stage];
  if (p.links[0]) p.links[0]->links[1] = p.links[1];
  else from = p.links[1];
  if (p.links[1]) p.links[1]->links[0] = p.links[0];
  btDbvtProxy*& to = b.m_stageRoots[b.m_stageCurrent];
  p.links[0] = nullptr;
  p.links[1] = to;
  if (to) to->links[0] = &p;
  to = &p;
  p.stage = b.m_stageCurrent;
}

BulletScene::BulletScene() { world_.setGravity(btVector3(0, -9.81f, 0)); }

BulletScene::~BulletScene() {
  // The world must not outlive the objects it still lists, nor they it.
  for (auto& bp : bodies_) RemoveBulletBody(*bp);
  for (auto& cp : colliders_) RemoveOwnObject(*cp);
}

void BulletScene::SetGravity(Vector3 g) { world_.setGravity(ToBt(g)); }

// --- registration ---

void BulletScene::AddCollider(Collider& c) {
  if (colliderIndex_.count(&c)) return;
  auto cp = std::make_unique<ColliderProxy>();
  cp->collider = &c;
  // Serials rise in order of registration and are not reused, which lets FindTriggerOverlaps pick
  // one side of a pair of triggers.
  cp->serial = nextSerial_++;
  cp->owner = ResolveOwner(c);
  // Taking the body out also marks it dirty, so the next sync rebuilds its compound with this
  // collider in it.
  if (cp->owner) RemoveBulletBody(*cp->owner);
  colliderIndex_[&c] = cp.get();
  colliders_.push_back(std::move(cp));
  shapesDirty_ = true;
}

void BulletScene::RemoveCollider(Collider& c) {
  auto it = colliderIndex_.find(&c);
  if (it == colliderIndex_.end()) return;
  ColliderProxy* cp = it->second;
  // The body's compound may hold this shape: take the body out until the next sync rebuilds it.
  if (cp->owner) RemoveBulletBody(*cp->owner);
  // Must come before the proxy is erased: the Bullet object points at the proxy and uses the shape
  // it owns.
  RemoveOwnObject(*cp);
  colliderIndex_.erase(it);
  std::erase_if(colliders_, [cp](const std::unique_ptr<ColliderProxy>& p) { return p.get() == cp; });
  shapesDirty_ = true;
}

void BulletScene::AddBody(Rigidbody& rb) {
  if (bodyIndex_.count(&rb)) return;
  auto bp = std::make_unique<BodyProxy>();
  bp->rb = &rb;
  bodyIndex_[&rb] = bp.get();
  bodies_.push_back(std::move(bp));
  // No Bullet body is made yet. The next sync looks up every collider's owner again, since this
  // body may now claim colliders that stood alone or belonged to one further up.
  ownershipDirty_ = true;
}

void BulletScene::RemoveBody(Rigidbody& rb) {
  auto it = bodyIndex_.find(&rb);
  if (it == bodyIndex_.end()) return;
  BodyProxy* bp = it->second;
  // Its colliders stand alone (or join a body further up) from the next sync.
  for (auto& cp : colliders_)
    if (cp->owner == bp) {
      // The proxy is freed below, and the next sync would otherwise follow this pointer when it
      // compares the old and new owners.
      cp->owner = nullptr;
      cp->built = false;
    }
  RemoveBulletBody(*bp);
  bodyIndex_.erase(it);
  std::erase_if(bodies_, [bp](const std::unique_ptr<BodyProxy>& p) { return p.get() == bp; });
  ownershipDirty_ = true;
}

Rigidbody* BulletScene::BodyOf(const Collider& c) const {
  auto it = colliderIndex_.find(&c);
  return it != colliderIndex_.end() && it->second->owner ? it->second->owner->rb : nullptr;
}

BulletScene::BodyProxy* BulletScene::ResolveOwner(const Collider& c) const {
  // The nearest registered body wins, starting at the collider's own object and going up. A
  // Rigidbody that is not registered is passed over, so its colliders can join a body higher in
  // the hierarchy.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject->GetComponents<Rigidbody>()) {
      auto it = bodyIndex_.find(rb);
      if (it != bodyIndex_.end()) return it->second;
    }
  return nullptr;
}

// --- building ---

BulletScene::ColliderProxy& BulletScene::Place(ColliderProxy& cp) {
  const Collider& c = *cp.collider;
  const Vector3 center = c.center;
  if (cp.placedFrom.Matches(c.transform(), placePass_) && SameBits(center, cp.placedCenter)) return cp;
  cp.pose = ColliderPose(c);
  cp.scale = Abs(c.transform().lossyScale());
  // Colliders placed one after another are mostly under the same parents.
  cp.placedFrom.Take(c.transform(), &lastPlaced_);
  lastPlaced_ = cp.placedFrom;
  cp.placedCenter = center;
  ++cp.placements;
  return cp;
}

BulletScene::ShapeKey BulletScene::KeyOf(ColliderProxy& cp) {
  // The key holds all that RebuildCollider bases its shape and flags on. Making it also refreshes
  // the cached pose, which the last loop of SyncFromObjects relies on.
  return {cp.collider->shape(), Place(cp).scale, cp.collider->isTrigger};
}

BulletScene::BodyKey BulletScene::KeyOf(const Rigidbody& rb) {
  // A change in any of these rebuilds the Bullet body. Velocity and drag are left out because Step
  // reads them afresh each time.
  return {rb.isKinematic, rb.useGravity, rb.freezeRotation, PhysicsService::EffectiveMass(rb.mass)};
}

std::unique_ptr<btCollisionShape> BulletScene::MakeShape(const ShapeKey& key) {
  const ColliderShape& s = key.shape;
  Vector3 scale = key.scale;
  switch (s.kind) {
    case ColliderShape::KIND::box: {
      // A size of (10, 0, 10) at scale 1 gives half extents (5, 0, 5); the flat axis is then
      // raised to 0.001. The margin chosen below becomes 0.0005 for that box, and stays at 0.04
      // for a unit cube.
      Vector3 half = Vector3::Scale(Abs(s.size), scale) * 0.5f;
      half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Bullet keeps the margin inside the box; thin boxes need a thinner one.
      box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case ColliderShape::KIND::sphere: {
      // A sphere cannot be stretched, so the largest axis scale decides: radius 0.5 at scale (1,
      // 3, 1) becomes 1.5.
      float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
      return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
    }
    case ColliderShape::KIND::capsule: {
      int axis = s.direction;
      float axisScale = AxisOf(scale, axis);
      float crossScale = std::max(AxisOf(scale, (axis + 1) % 3), AxisOf(scale, (axis + 2) % 3));
      float r = std::max(std::fabs(s.radius) * crossScale, kMinExtent);
      // The height includes both caps, whereas Bullet wants only the part between them. With
      // radius 0.5, height 2, direction 1 and scale (1, 2, 1), the radius stays 0.5 and the
      // cylinder is 4 - 1 = 3. A height below the diameter gives 0, which is a sphere.
      float cylinder = std::max(std::fabs(s.height) * axisScale - 2 * r, 0.0f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  // Reached only for a kind not handled above; callers get a tiny shape rather than null.
  return std::make_unique<btSphereShape>(kMinExtent);
}

btTransform BulletScene::ColliderPose(const Collider& c) {
  const Transform& t = c.transform();
  // A Bullet transform built this way carries no scale, so scale reaches the shape's dimensions
  // through MakeShape instead.
  return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center)));
}

btTransform BulletScene::BodyPose(const Rigidbody& rb) {
  const Transform& t = rb.transform();
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

bool BulletScene::Gone(const Collider& c) {
  // A destroyed ancestor counts as well, so queries pass over a collider that is still registered
  // while something above it is going away.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (t->gameObject->destroyed()) return true;
  return !c.gameObject->activeInHierarchy();
}

bool BulletScene::InMask(const Collider& c, int layerMask) {
  int layer = c.gameObject->layer;
  // The range check comes first because shifting by a negative count or by 32 and more is
  // undefined. Layer 5, for example, is tested against bit value 32.
  return layer >= 0 && layer < 32 && (static_cast<uint32_t>(layerMask) & (1u << layer)) != 0;
}

void BulletScene::RemoveOwnObject(ColliderProxy& cp) {
  if (!cp.object) return;
  world_.removeCollisionObject(cp.object.get());
  cp.object.reset();
}

void BulletScene::RemoveBulletBody(BodyProxy& bp) {
  // Set even when there is no Bullet body to remove, so callers can use this simply to request a
  // rebuild. Below, the body leaves the world before it is freed, and is freed before the compound
  // it uses.
  bp.dirty = true;
  if (bp.body) world_.removeRigidBody(bp.body.get());
  bp.body.reset();
  bp.compound.reset();
  bp.children.clear();
  bp.built = false;
}

void BulletScene::RebuildCollider(ColliderProxy& cp, const ShapeKey& key) {
  // The old object and the owner's compound both refer to the old shape, so they have to go before
  // cp.shape is replaced.
  RemoveOwnObject(cp);
  // Its body's compound may hold the old shape, and must gain or lose it: rebuilt after this.
  if (cp.owner) RemoveBulletBody(*cp.owner);
  cp.key = key;
  cp.shape = MakeShape(key);
  cp.built = true;
  if (cp.owner && !key.trigger) return;  // a child of its body's compound
  cp.object = std::make_unique<btCollisionObject>();
  cp.object->setCollisionShape(cp.shape.get());
  cp.object->setUserIndex(kOwnObject);
  cp.object->setUserPointer(&cp);
  cp.lastPose = Place(cp).pose;
  cp.lastPoseFrom = cp.placements;
  cp.object->setWorldTransform(cp.lastPose);
  if (key.trigger) {
    cp.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A mask of 0 keeps the simulation from pairing triggers with anything. The ray and box
    // searches here still find them, as their callbacks accept every proxy.
    world_.addCollisionObject(cp.object.get(), kTriggerGroup, 0);
  } else {
    cp.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // The exclusive ors clear the static and kinematic bits from the all-ones mask, leaving
    // contacts with dynamic bodies.
    world_.addCollisionObject(cp.object.get(), kStaticGroup, kAll ^ kStaticGroup ^ kKinematicGroup);
  }
}

void BulletScene::RebuildBody(BodyProxy& bp, const BodyKey& key) {
  RemoveBulletBody(bp);
  Rigidbody& rb = *bp.rb;
  // A body caught by code (made kinematic) stops; released again, it starts from rest.
  if (bp.everBuilt && key.kinematic && !bp.key.kinematic) rb.velocity = rb.angularVelocity = {};
  bp.everBuilt = true;
  bp.key = key;
  bp.lastPose = BodyPose(rb);
  bp.compound = std::make_unique<btCompoundShape>();
  // Children are stored relative to the body. With no rotation, a body at (0, 10, 0) and a
  // collider at (0, 12, 0) give a child at (0, 2, 0).
  btTransform inverse = bp.lastPose.inverse();
  for (auto& cp : colliders_)
    if (cp->owner == &bp && cp->built && !cp->key.trigger) {
      bp.compound->addChildShape(inverse * Place(*cp).pose, cp->shape.get());
      // Kept in step with the compound: entry i here is child i there. Ray hits, overlaps and pose
      // syncing all use the index that way.
      bp.children.push_back(cp.get());
    }

  float mass = key.kinematic ? 0.0f : key.mass;
  btVector3 inertia(0, 0, 0);
  // Without child shapes the inertia stays zero, which Bullet treats as no response to torque; the
  // body can still move.
  if (!key.kinematic && bp.compound->getNumChildShapes() > 0) bp.compound->calculateLocalInertia(mass, inertia);
  // There is no motion state, so poses are set on the body and read from it directly.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, bp.compound.get(), inertia);
  info.m_startWorldTransform = bp.lastPose;
  info.m_linearDamping = 0;  // drag is ours, applied per step as the game expects
  info.m_angularDamping = 0;
  bp.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *bp.body;
  body.setUserIndex(kBodyObject);
  body.setUserPointer(&bp);
  body.setActivationState(DISABLE_DEACTIVATION);  // few bodies; none may sleep through a push
  if (key.kinematic) body.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  if (key.freezeRotation) body.setAngularFactor(0);
  // Must be set before the body joins the world, since Bullet hands out world gravity on joining.
  // The flag also keeps later SetGravity calls from reaching this body.
  if (!key.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (key.kinematic) {
    world_.addRigidBody(&body, kKinematicGroup, kAll ^ kStaticGroup ^ kKinematicGroup);
  } else {
    world_.addRigidBody(&body, kDynamicGroup, kAll);
    if (!key.useGravity) body.setGravity(btVector3(0, 0, 0));
    // The Rigidbody holds the lasting velocities, so a dynamic body rebuilt in mid-flight carries
    // on at the same speed.
    body.setLinearVelocity(ToBt(rb.velocity));
    body.setAngularVelocity(ToBt(key.freezeRotation ? Vector3{} : rb.angularVelocity));
  }
  bp.built = true;
  bp.dirty = false;
}

// --- sync and step ---

void BulletScene::SyncFromObjects() {
  if (ownershipDirty_) {
    for (auto& cp : colliders_) {
      BodyProxy* owner = ResolveOwner(*cp->collider);
      if (owner == cp->owner) continue;
      if (cp->owner) RemoveBulletBody(*cp->owner);
      if (owner) owner->dirty = true;
      cp->owner = owner;
      cp->built = false;  // whether it has an object of its own depends on the owner
    }
    ownershipDirty_ = false;
  }
  shapesDirty_ = false;
  placePass_ = TransformSnapshot::NewPass();  // no transform is written until the sync ends
  // Most colliders are scenery whose check is a few comparisons; what costs is reaching the
  // proxy, its collider and its object's transform, each behind a pointer. They are fetched
  // ahead, a step of the chain at a time, while earlier colliders are checked.
  const size_t n = colliders_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 8 < n) __builtin_prefetch(colliders_[i + 8].get());
    if (i + 4 < n) __builtin_prefetch(colliders_[i + 4]->collider);
    if (i + 2 < n) __builtin_prefetch(&colliders_[i + 2]->collider->gameObject->transform);
    ColliderProxy& cp = *colliders_[i];
    const Collider& c = *Place(cp).collider;
    if (cp.built && cp.key.Holds(c.shape(), cp.scale, c.isTrigger)) continue;  // KeyOf(cp) == cp.key
    RebuildCollider(cp, KeyOf(cp));
  }
  for (auto& bp : bodies_) {
    BodyKey key = KeyOf(*bp->rb);
    if (bp->dirty || !bp->built || !(key == bp->key)) RebuildBody(*bp, key);
    SyncBodyPose(*bp);
  }
  // Every collider was placed by its key above, and no transform has changed since.
  for (auto& cp : colliders_)
    if (cp->object) MoveOwnObject(*cp);
  placePass_ = 0;  // transforms may be written from here on
}

void BulletScene::SyncAndStep(float dt) {
  // Bodies become dynamic only in the sync's rebuild, from the flags read here.
  bool still = true;
  for (auto& bp : bodies_)
    if (!bp->rb->isKinematic || (bp->body && !bp->key.kinematic)) still = false;
  world_.SetStill(still);
  SyncFromObjects();
  Step(dt);
  world_.SetStill(false);
}

btTransform BulletScene::SyncedBodyPose(const BodyProxy& bp) {
  // A part on the body's own object was placed by this sync from the very same transforms, so
  // its rotation is the body's bit for bit; only the origin differs.
  const Transform& t = bp.rb->transform();
  for (const ColliderProxy* cp : bp.children)
    if (&cp->collider->transform() == &t) return btTransform(cp->pose.getBasis(), ToBt(t.position()));
  return BodyPose(*bp.rb);
}

void BulletScene::SyncBodyPose(BodyProxy& bp) {
  btRigidBody& body = *bp.body;
  btTransform pose = SyncedBodyPose(bp);
  bool moved = !(pose == bp.lastPose);
  if (moved) {
    // Kinematic bodies follow their transforms; a dynamic one moved by code is placed there.
    if (bp.key.kinematic) body.setWorldTransform(pose);
    else body.setCenterOfMassTransform(pose);
    bp.lastPose = pose;
  }
  // Child colliders may move inside the body (animated parts). Each was placed by the sync
  // that calls this, and no transform has changed since.
  btTransform inverse = pose.inverse();
  bool childMoved = false;
  for (size_t i = 0; i < bp.children.size(); ++i) {
    btTransform local = inverse * bp.children[i]->pose;
    int index = static_cast<int>(i);
    if (!(local == bp.compound->getChildTransform(index))) {
      bp.compound->updateChildTransform(index, local, false);
      childMoved = true;
    }
  }
  if (childMoved) bp.compound->recalculateLocalAabb();
  if (moved || childMoved) world_.Refresh(body);
}

// For use after transforms have changed, as in Step. MoveOwnObject alone trusts the cached pose
// and would not see the change.
void BulletScene::SyncOwnObjectPose(ColliderProxy& cp) { MoveOwnObject(Place(cp)); }

void BulletScene::MoveOwnObject(ColliderProxy& cp) {
  if (cp.placements == cp.lastPoseFrom) return;  // lastPose is that very pose
  cp.lastPoseFrom = cp.placements;
  const btTransform& pose = cp.pose;
  if (pose == cp.lastPose) return;
  cp.lastPose = pose;
  cp.object->setWorldTransform(pose);
  world_.Refresh(*cp.object);
}

void BulletScene::Step(float dt) {
  for (auto& bp : bodies_) {
    Rigidbody& rb = *bp->rb;
    Vector3 accel = rb.pendingAcceleration_;
    rb.pendingAcceleration_ = {};
    if (bp->key.kinematic) continue;
    Vector3 v = (rb.velocity + accel * dt) * std::max(0.0f, 1 - rb.drag * dt);
    Vector3 w = bp->key.freezeRotation ? Vector3{} : rb.angularVelocity * std::max(0.0f, 1 - rb.angularDrag * dt);
    bp->body->setLinearVelocity(ToBt(v));
    bp->body->setAngularVelocity(ToBt(w));
  }

  world_.stepSimulation(dt, 0, dt);

  for (auto& bp : bodies_) {
    if (bp->key.kinematic) continue;
    Rigidbody& rb = *bp->rb;
    const btTransform& t = bp->body->getWorldTransform();
    Transform& tr = rb.transform();
    tr.SetPosition(FromBt(t.getOrigin()));
    tr.SetRotation(FromBt(t.getRotation()));
    bp->lastPose = BodyPose(rb);  // as the transform reports it, so the next sync sees no move
    rb.velocity = FromBt(bp->body->getLinearVelocity());
    rb.angularVelocity = FromBt(bp->body->getAngularVelocity());
    world_.Refresh(*bp->body);
  }
  // Triggers carried by dynamic bodies follow them before overlaps are tested (a still
  // world has no dynamic body).
  if (world_.still()) return;
  placePass_ = TransformSnapshot::NewPass();  // the bodies' transforms were written above
  for (auto& cp : colliders_)
    if (cp->object && cp->owner && !cp->owner->key.kinematic) SyncOwnObjectPose(*cp);
  placePass_ = 0;
}

// --- overlaps and queries ---

bool BulletScene::Penetrates(btCollisionObject& a, btCollisionObject& b) {
  PenetrationTest test;
  // Works on objects that were never added to the world, which the temporary parts and the sphere
  // probe depend on.
  world_.contactPairTest(&a, &b, test);
  return test.hit;
}

template <class Fn>
void BulletScene::ForEachOverlap(btCollisionObject& probe, Fn&& fn) {
  btVector3 lo, hi;
  probe.getCollisionShape()->getAabb(probe.getWorldTransform(), lo, hi);
  CollectCandidates candidates;
  // A coarse pass by bounding box. Candidates are gathered first and tested exactly afterwards, so
  // the callback never runs inside the broadphase traversal.
  broadphase_.aabbTest(lo, hi, candidates);
  for (btCollisionObject* obj : candidates.objects) {
    if (obj == &probe) continue;
    if (obj->getUserIndex() == kOwnObject) {
      auto* cp = static_cast<ColliderProxy*>(obj->getUserPointer());
      if (Penetrates(probe, *obj)) fn(*cp);
    } else if (obj->getUserIndex() == kBodyObject) {
      auto* bp = static_cast<BodyProxy*>(obj->getUserPointer());
      // Test each part on its own, so the callback learns which collider it was.
      for (size_t i = 0; i < bp->children.size(); ++i) {
        btCollisionObject part;
        part.setCollisionShape(bp->children[i]->shape.get());
        // The body's pose times the child's local one gives the part's world pose; the shape
        // itself is borrowed from the proxy.
        part.setWorldTransform(obj->getWorldTransform() * bp->compound->getChildTransform(static_cast<int>(i)));
        if (Penetrates(probe, part)) fn(*bp->children[i]);
      }
    }
  }
}

void BulletScene::FindTriggerOverlaps(std::vector<Overlap>& out) {
  out.clear();
  for (auto& tp : colliders_) {
    if (!tp->object || !tp->key.trigger || Gone(*tp->collider)) continue;
    ForEachOverlap(*tp->object, [&](ColliderProxy& op) {
      if (&op == tp.get() || Gone(*op.collider)) return;
      // A trigger standing alone therefore reports nothing for bodiless level geometry, but does
      // report a collider that belongs to a body.
      if (!tp->owner && !op.owner) return;       // only bodies set triggers off
      if (tp->owner && tp->owner == op.owner) return;  // parts of one body
      // With serials 3 and 7, the pass for 3 reports the pair and the pass for 7 skips it.
      if (op.key.trigger && op.serial < tp->serial) return;  // two triggers: reported once
      out.push_back({tp->collider, op.collider});
    });
  }
}

BulletScene::ColliderProxy* BulletScene::ProxyOfHit(const btCollisionObject* obj, int childIndex) const {
  if (obj->getUserIndex() == kOwnObject) return static_cast<ColliderProxy*>(obj->getUserPointer());
  if (obj->getUserIndex() == kBodyObject) {
    auto* bp = static_cast<BodyProxy*>(obj->getUserPointer());
    // An index outside the children yields null, and Raycast drops such a hit.
    if (childIndex >= 0 && childIndex < static_cast<int>(bp->children.size()))
      return bp->children[static_cast<size_t>(childIndex)];
  }
  return nullptr;
}

std::vector<RaycastHit> BulletScene::Raycast(const Ray& ray, float maxDistance, int layerMask, bool nearestOnly) {
  std::vector<RaycastHit> out;
  Vector3 dir = ray.direction.normalized();
  // Written as a negation so that a NaN distance is refused as well. An infinite one passes and is
  // cut to kMaxRayLength below.
  if (dir == Vector3::zero() || !(maxDistance > 0)) return out;
  float length = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
  CollectRay collect;
  world_.rayTest(from, to, collect);
  for (auto& h : collect.hits) {
    ColliderProxy* cp = ProxyOfHit(h.object, h.childIndex);
    if (!cp || Gone(*cp->collider) || !InMask(*cp->collider, layerMask)) continue;
    RaycastHit hit;
    // The fraction runs over the clamped length: 0.25 of a ray of 40 units is a distance of 10.
    hit.distance = h.fraction * length;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = FromBt(h.normal).normalized();
    hit.collider = cp->collider;
    // A hit on a part of a body names the body's object, while hit.collider still tells which part
    // was struck.
    hit.gameObject = cp->owner ? cp->owner->rb->gameObject : cp->collider->gameObject;
    hit.transform = &hit.gameObject->transform;
    out.push_back(hit);
  }
  // Hits at equal distance keep the order Bullet reported them in. Cutting to the nearest comes
  // after the layer filter, so an object outside the mask cannot hide one behind it.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  if (nearestOnly && out.size() > 1) out.resize(1);
  return out;
}

std::vector<Collider*> BulletScene::OverlapSphere(Vector3 center, float radius, int layerMask) {
  std::vector<Collider*> out;
  // A zero or negative radius still probes a tiny sphere around the point. The probe lives on the
  // stack and never joins the world.
  btSphereShape sphere(std::max(radius, kMinExtent));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  ForEachOverlap(probe, [&](ColliderProxy& cp) {
    if (!Gone(*cp.collider) && InMask(*cp.collider, layerMask)) out.push_back(cp.collider);
  });
  return out;
}

}  // namespace velmora
