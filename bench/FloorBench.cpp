// The floor under the courtyard stop: the same navmesh, the same N agents with the zombies'
// steering, chasing the same player, and two rays a frame, driven by Detour and Bullet alone
// with nothing of the game around them. The stop benchmark's figures are read as ratios to
// these, measured in the same run.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletCollisionCommon.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchStats.h"
#include "CourtyardFight.h"
#include "engine/nav/NavMeshService.h"

using namespace velmora;

namespace {

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }

btTransform Pose(const NavBox& b) {
  btMatrix3x3 basis(b.axis[0].x, b.axis[1].x, b.axis[2].x, b.axis[0].y, b.axis[1].y, b.axis[2].y, b.axis[0].z,
                    b.axis[1].z, b.axis[2].z);
  return btTransform(basis, Bt(b.center));
}

// The stage of a CourtyardFight, played by the libraries: a Detour crowd on the level's navmesh
// and a Bullet collision world of the level's solid boxes and a capsule per agent.
class FloorFight {
 public:
  explicit FloorFight(const CourtyardFight::Stage& stage) : stage_(stage) {
    NavMeshBuilder::Result built = NavMeshBuilder::Build(stage.floors, stage.obstacles, stage.navSettings);
    if (!built.mesh) {
      error = "navmesh: " + built.error;
      return;
    }
    mesh_ = std::move(built.mesh);
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    if (dtStatusFailed(query_->init(mesh_.get(), 2048)) ||
        !crowd_->init(NavMeshService::MAX_AGENTS, NavMeshService::MAX_AGENT_RADIUS, mesh_.get())) {
      error = "the crowd did not start";
      return;
    }
    params_.radius = stage.radius;
    params_.height = stage.height;
    params_.maxAcceleration = stage.acceleration;
    params_.maxSpeed = stage.speed;
    params_.collisionQueryRange = stage.radius * 12;
    params_.pathOptimizationRange = stage.radius * 30;
    params_.separationWeight = 0;
    params_.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                          DT_CROWD_OBSTACLE_AVOIDANCE;
    const float ext[3] = {5, 10, 5};
    const float player[3] = {stage.player.x, stage.player.y, stage.player.z};
    query_->findNearestPoly(player, ext, crowd_->getFilter(0), &targetRef_, target_);

    world_ = std::make_unique<btCollisionWorld>(&dispatcher_, &broadphase_, &config_);
    for (const NavBox& b : stage.solids) {
      shapes_.push_back(std::make_unique<btBoxShape>(Bt(b.halfSize)));
      AddObject(*shapes_.back(), Pose(b));
    }
    capsule_ = std::make_unique<btCapsuleShape>(stage.radius, std::max(0.0f, stage.height - 2 * stage.radius));
    for (size_t i = 0; i < stage.starts.size(); ++i) agentObjects_.push_back(AddObject(*capsule_, btTransform::getIdentity()));
    agents_.assign(stage.starts.size(), -1);
    Regroup();
  }
  ~FloorFight() {
    for (auto& o : objects_) world_->removeCollisionObject(o.get());
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
  }

  double Frame() {
    if (frame_ > 0 && frame_ % CourtyardFight::WAVE_FRAMES == 0) Regroup();
    ++frame_;
    auto start = Clock::now();
    crowd_->update(HeadlessGame::DT, nullptr);
    for (size_t i = 0; i < agents_.size(); ++i) {
      const float* p = crowd_->getAgent(agents_[i])->npos;
      agentObjects_[i]->getWorldTransform().setOrigin(btVector3(p[0], p[1] + stage_.height / 2, p[2]));
      world_->updateSingleAabb(agentObjects_[i]);
    }
    // Two shots a frame, at the first zombie and at one in the middle of the group.
    for (size_t at : {size_t{0}, agents_.size() / 2}) {
      const btVector3 from = Bt(stage_.eye), to = agentObjects_[at]->getWorldTransform().getOrigin();
      btCollisionWorld::ClosestRayResultCallback hit(from, from + (to - from) * 1.5f);
      world_->rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
      hits += hit.hasHit();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  int Walking() const {
    int n = 0;
    for (int a : agents_) n += dtVlen(crowd_->getAgent(a)->vel) > 0.5f;
    return n;
  }

  std::string error;
  long hits = 0;

 private:
  btCollisionObject* AddObject(btCollisionShape& shape, const btTransform& pose) {
    objects_.push_back(std::make_unique<btCollisionObject>());
    btCollisionObject* o = objects_.back().get();
    o->setCollisionShape(&shape);
    o->setWorldTransform(pose);
    world_->addCollisionObject(o);
    return o;
  }
  // Every agent back at its start, chasing the player afresh (untimed, as in the stop).
  void Regroup() {
    for (size_t i = 0; i < agents_.size(); ++i) {
      if (agents_[i] >= 0) crowd_->removeAgent(agents_[i]);
      const Vector3 s = stage_.starts[i];
      const float at[3] = {s.x, s.y, s.z};
      agents_[i] = crowd_->addAgent(at, &params_);
      if (agents_[i] >= 0) crowd_->requestMoveTarget(agents_[i], targetRef_, target_);
    }
  }

  CourtyardFight::Stage stage_;
  NavMeshPtr mesh_;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  dtCrowdAgentParams params_{};
  dtPolyRef targetRef_ = 0;
  float target_[3] = {};
  std::vector<int> agents_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  std::unique_ptr<btCollisionWorld> world_;
  std::vector<std::unique_ptr<btBoxShape>> shapes_;
  std::unique_ptr<btCapsuleShape> capsule_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<btCollisionObject*> agentObjects_;
  long frame_ = 0;
};

}  // namespace

// One frame of the floor with N agents. Counters as the stop's: median and 90th percentile,
// the median per agent, and how many walk.
static void BM_CourtyardFloorChasingAgents(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  CourtyardFight::Stage stage;
  {
    CourtyardFight fight(agents);  // staged by the game, then the game goes
    if (!fight.error.empty()) {
      state.SkipWithError(fight.error.c_str());
      return;
    }
    stage = fight.stage();
  }
  FloorFight floor(stage);
  if (!floor.error.empty()) {
    state.SkipWithError(floor.error.c_str());
    return;
  }
  MeasureChaseFrames(state, floor, agents);
  if (floor.hits == 0) state.SkipWithError("no ray hit anything: the floor's world is empty");
}
BENCHMARK(BM_CourtyardFloorChasingAgents)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->UseManualTime()->Unit(benchmark::kMillisecond);
