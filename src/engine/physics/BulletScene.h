#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/TransformSnapshot.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace velmora {

class Rigidbody;

// Bullet's world, but the step's pass over every object's box does not work out again the box
// of a static or kinematic object that has not moved since its box was last worked out (most
// of a level is scenery): the broadphase is handed that box as it stands, so it sees the same
// boxes in the same order as before.
class BulletWorld : public btDiscreteDynamicsWorld {
 public:
  BulletWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), broadphase_(*broadphase) {}
  void updateAabbs() override;
  // Works out the object's box; a static or kinematic one keeps it until it moves again.
  // Every move of an object in this world goes through here.
  void Refresh(btCollisionObject& o);

  // The caller's word that until the next step ends no dynamic body is in this world and
  // none joins; taken only while no pair or constraint stands and every rigid body here is
  // kinematic (statics, kinematics and triggers are filtered so that they never pair). A
  // still world leaves out work whose results nothing reads: see Refresh and
  // saveKinematicState. The caller ends it after the step.
  void SetStill(bool still);
  bool still() const { return still_; }
  void saveKinematicState(btScalar timeStep) override;
  // Islands group dynamic bodies with what they touch, for the solver; a still world has
  // neither, and the tags these leave on static and kinematic objects are worked out again
  // before anything reads them.
  void calculateSimulationIslands() override;
  void solveConstraints(btContactSolverInfo& info) override;

 private:
  // What the broadphase does when handed the box a proxy already has.
  void Restage(btDbvtProxy& proxy);
  // Restages every object at once when each would be restaged; false (nothing done) if not.
  bool RestageAll();
  btDbvtBroadphase& broadphase_;
  bool still_ = false;
};

// The Bullet side of the physics service: a proxy per registered collider and body, kept in
// line with the components by SyncFromObjects, the step itself and the queries. Nothing
// outside src/engine/physics includes this header.
//
// Mapping: a solid collider that belongs to a body is a child of that body's compound shape;
// every other collider (no body, or a trigger) is a collision object of its own, placed at
// the collider's pose. Triggers never take part in Bullet's contact pipeline (their filter
// mask is empty); their overlaps are found by FindTriggerOverlaps.
class BulletScene {
 public:
  BulletScene();
  ~BulletScene();
  BulletScene(const BulletScene&) = delete;

  void SetGravity(Vector3 g);

  // Registration; any change is built at the next SyncFromObjects.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  // True after a registration change not yet built.
  bool changed() const { return ownershipDirty_ || shapesDirty_; }

  // Rebuilds what changed (ownership, shapes, body flags) and takes every pose that the
  // objects own: kinematic bodies, colliders without a dynamic body, moved dynamic bodies.
  void SyncFromObjects();
  // SyncFromObjects then Step, with nothing in between; when no body is or becomes dynamic,
  // the world is still through both (BulletWorld::SetStill).
  void SyncAndStep(float dt);
  // Applies velocities, pending accelerations and drag, steps the world by dt and writes the
  // dynamic bodies' poses and velocities back.
  void Step(float dt);

  struct Overlap {
    Collider* trigger;  // a trigger collider
    Collider* other;    // the collider inside it (a trigger too, possibly)
  };
  // Pairs that overlap now, with at least one collider belonging to a body, none of the same
  // body, none on an object being destroyed; in a stable order (registration of triggers).
  void FindTriggerOverlaps(std::vector<Overlap>& out);

  // The collider's object or an ancestor is being destroyed this frame (or is inactive).
  static bool Gone(const Collider& c);
  // The registered body a registered collider belongs to, or null.
  Rigidbody* BodyOf(const Collider& c) const;

  // Hits within maxDistance, nearest first; only the nearest when nearestOnly.
  std::vector<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask, bool nearestOnly);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask);

 private:
  struct BodyProxy;
  // What a collider's Bullet shape was built from.
  struct ShapeKey {
    ColliderShape shape;
    Vector3 scale;
    bool trigger = false;
    // Whether this is the key of those values, without building one to compare with.
    bool Holds(const ColliderShape& s, Vector3 sc, bool trig) const {
      return trigger == trig && scale == sc && shape == s;
    }
    bool operator==(const ShapeKey& o) const { return Holds(o.shape, o.scale, o.trigger); }
  };
  struct BodyKey {
    bool kinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;
    float mass = 1;
    bool operator==(const BodyKey&) const = default;
  };
  struct ColliderProxy {
    Collider* collider = nullptr;
    uint64_t serial = 0;  // registration order
    BodyProxy* owner = nullptr;
    bool built = false;
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object; null for a solid child of a body
    btTransform lastPose;                       // of the own object
    // Where the collider is and how large, worked out again only when its transform chain
    // or its centre changed since (static scenery is most colliders and never moves).
    TransformSnapshot placedFrom;
    Vector3 placedCenter;
    btTransform pose;
    Vector3 scale;             // absolute lossy scale
    uint64_t placements = 0;   // how often pose was worked out
    uint64_t lastPoseFrom = 0; // the placement lastPose was copied from
  };
  struct BodyProxy {
    Rigidbody* rb = nullptr;
    bool dirty = true;  // membership or a child's shape changed
    bool built = false;
    bool everBuilt = false;
    BodyKey key;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> children;  // compound child i is children[i]
    btTransform lastPose;                  // given to Bullet or written back to the transform
  };

  // Brings cp's pose and scale up to date with its transforms; returns cp.
  ColliderProxy& Place(ColliderProxy& cp);
  ShapeKey KeyOf(ColliderProxy& cp);
  static BodyKey KeyOf(const Rigidbody& rb);
  static std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key);
  static btTransform ColliderPose(const Collider& c);
  static btTransform BodyPose(const Rigidbody& rb);
  // BodyPose, for a body whose parts this sync has placed.
  static btTransform SyncedBodyPose(const BodyProxy& bp);
  static bool InMask(const Collider& c, int layerMask);

  BodyProxy* ResolveOwner(const Collider& c) const;
  void RebuildCollider(ColliderProxy& cp, const ShapeKey& key);
  void RebuildBody(BodyProxy& bp, const BodyKey& key);
  void RemoveOwnObject(ColliderProxy& cp);
  void RemoveBulletBody(BodyProxy& bp);
  void SyncOwnObjectPose(ColliderProxy& cp);  // Place, then MoveOwnObject
  void MoveOwnObject(ColliderProxy& cp);      // to where it was placed last
  void SyncBodyPose(BodyProxy& bp);
  // Colliders among the broadphase candidates of an AABB whose shapes overlap `probe`.
  template <class Fn>
  void ForEachOverlap(btCollisionObject& probe, Fn&& fn);
  bool Penetrates(btCollisionObject& a, btCollisionObject& b);
  ColliderProxy* ProxyOfHit(const btCollisionObject* obj, int childIndex) const;

  // Bullet's world; declared first so that it outlives the proxies below.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  BulletWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};

  std::vector<std::unique_ptr<ColliderProxy>> colliders_;  // registration order
  std::vector<std::unique_ptr<BodyProxy>> bodies_;         // registration order
  std::unordered_map<const Collider*, ColliderProxy*> colliderIndex_;
  std::unordered_map<const Rigidbody*, BodyProxy*> bodyIndex_;
  uint64_t nextSerial_ = 1;
  // Place's checks share what they find of common parents within one pass, from the start of
  // a sync to its end or from the step's writes to its end (no transform written in between).
  uint64_t placePass_ = 0;
  TransformSnapshot lastPlaced_;  // the last snapshot taken, whose parents the next may share
  bool ownershipDirty_ = false;  // a body came or went: every collider's owner is re-resolved
  bool shapesDirty_ = false;     // a collider came or went
};

}  // namespace velmora
