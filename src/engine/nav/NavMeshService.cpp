#include "engine/nav/NavMeshService.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <limits>
#include <type_traits>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/math/SameBits.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace velmora {

namespace fs = std::filesystem;

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "the service header assumes 32-bit polygon refs");

namespace {

// How far from the mesh (half a box: across, up and down) an agent or a destination may be
// and still be moved onto it. Generous, since a spawn point or the player stands above it.
constexpr float PLACEMENT_REACH[3] = {5, 10, 5};
constexpr float ARRIVAL_TOLERANCE = 0.02f;  // world units; closer than this counts as there
// A destination that moved less than this slides the end of the current path instead of
// asking for a new one, so a chase re-targeted every frame keeps a whole path.
constexpr float RETARGET_DISTANCE = 1.0f;
constexpr float MOVED_BY_GAME = 1e-3f;  // world units between the transform and our last write
constexpr float TURN_MIN_SPEED = 0.1f;  // world units per second; slower agents keep their facing
constexpr int MAX_QUERY_NODES = 4096;
constexpr int MAX_PATH_POLYS = 512;
constexpr float INF = std::numeric_limits<float>::infinity();

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }
void Copy(Vector3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
float Distance2D(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool Following(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_VALID ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
bool Planning(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

const dtQueryFilter& WalkFilter() {
  static const dtQueryFilter filter;  // every polygon with a flag; the builder flags walkable ones
  return filter;
}

dtCrowdAgentParams ParamsFor(const NavMeshAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.05f, a.radius);
  p.height = std::max(0.1f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, a.speed);
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 0;
  // No separation: Detour pushes agents apart across the whole query range (6 m here), so
  // neighbours never reached goals a couple of metres apart. Avoidance and collision
  // resolution keep them from overlapping.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE;
  // Avoidance keeps Detour's default (finest) velocity sampling: coarser settings saved a
  // third of a full crowd's step but made lone agents walk some 6 % under their speed.
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

void Halt(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
}

}  // namespace

NavMeshService* NavMeshService::Install(Engine& e) {
  if (auto* s = e.GetService<NavMeshService>()) return s;
  return e.AddService<NavMeshService>();
}

NavMeshService::NavMeshService(Engine& e)
    : EngineService(e), query_(nullptr, dtFreeNavMeshQuery), crowd_(nullptr, dtFreeCrowd) {}

NavMeshService::~NavMeshService() {
  crowd_.reset();  // the crowd and the query point into the mesh
  query_.reset();
  mesh_.reset();
}

// --- the mesh ---

bool NavMeshService::Build() {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  dirty_ = false;
  ++buildCount_;
  lastInputHash_ = 0;
  lastLoadedBaked_ = false;
  lastBuildData_.clear();
  for (Slot& s : slots_) s.crowdIndex = -1;  // the old crowd goes with the old mesh
  crowd_.reset();
  query_.reset();
  mesh_.reset();
  nearestAnswers_ = {};  // answers of the old mesh
  polygonCount_ = 0;
  SetFloors({});

  std::erase_if(surfaces_, [](const Ref<NavMeshSurface>& r) { return !r; });
  std::erase_if(obstacles_, [](const Ref<NavMeshObstacle>& r) { return !r; });
  std::vector<NavBox> floors, blocks;
  for (NavMeshSurface* s : surfaces_)
    if (s->isActiveAndEnabled() && !s->gameObject->destroyed())
      floors.push_back(NavBox::FromTransform(s->transform(), s->center, s->size));
  for (NavMeshObstacle* o : obstacles_)
    if (o->isActiveAndEnabled() && !o->gameObject->destroyed())
      blocks.push_back(NavBox::FromTransform(o->transform(), o->center, o->size));

  bool anyAgent = std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return bool(s.owner); });
  if (floors.empty()) {
    if (anyAgent) engine.log.Warning("NavMesh: no NavMeshSurface is enabled; agents stay where they are");
    return false;
  }
  lastInputHash_ = NavMeshBake::InputHash(floors, blocks, settings);
  NavMeshBuilder::Result built;
  if (!bakedCandidate_.empty()) {
    std::string why;
    built.mesh = NavMeshBake::Load(bakedCandidate_, lastInputHash_, built.polygonCount, why);
    lastLoadedBaked_ = built.mesh != nullptr;
    std::error_code ec;
    if (!built.mesh && fs::exists(bakedCandidate_, ec))
      engine.log.Warning("NavMesh: " + bakedCandidate_ + " is not used (" + why + "); building the mesh instead");
    bakedCandidate_.clear();
  }
  if (!built.mesh) built = NavMeshBuilder::Build(floors, blocks, settings, keepBuildData);
  if (!built.mesh) {
    engine.log.Error("NavMesh build failed: " + built.error);
    return false;
  }
  mesh_ = std::move(built.mesh);
  lastBuildData_ = std::move(built.data);
  query_.reset(dtAllocNavMeshQuery());
  crowd_.reset(dtAllocCrowd());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), MAX_QUERY_NODES)) || !crowd_ ||
      !crowd_->init(MAX_AGENTS, MAX_AGENT_RADIUS, mesh_.get())) {
    engine.log.Error("NavMesh build failed: could not set up path queries and the crowd");
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    return false;
  }
  polygonCount_ = built.polygonCount;
  SetFloors(floors);
  lastBuildMs_ = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  engine.log.Info(fmt::format("NavMesh {}: {} polygons from {} surfaces and {} obstacles",
                              lastLoadedBaked_ ? "loaded baked" : "built", polygonCount_, floors.size(), blocks.size()));

  for (Slot& s : slots_)
    if (NavMeshAgent* a = s.owner.get())
      if (a->isActiveAndEnabled() && !a->gameObject->destroyed()) Place(s, a->transform().position(), true);
  return true;
}

bool NavMeshService::EnsureBuilt() {
  if (dirty_) Build();
  return crowd_ != nullptr;
}

bool NavMeshService::hasNavMesh() { return EnsureBuilt(); }

bool NavMeshService::NearestPoint(Vector3 p, Vector3 halfExtents, Vector3& out, unsigned int* refOut) const {
  if (!query_) return false;
  // Every zombie of a stop asks for the same spot (the player) twice a frame: the answer for
  // the same point and reach on the same mesh is the same, so recent ones are kept.
  // The answer found last is tried first: a stop's chasers ask for the same one in turn.
  for (size_t k = 0; k < nearestAnswers_.size(); ++k) {
    const size_t at = (lastNearestAnswer_ + k) % nearestAnswers_.size();
    const NearestAnswer& n = nearestAnswers_[at];
    if (n.valid && SameBits(n.point, p) && SameBits(n.halfExtents, halfExtents)) {
      lastNearestAnswer_ = at;
      if (!n.found) return false;
      out = n.nearest;
      if (refOut) *refOut = n.ref;
      return true;
    }
  }
  NearestAnswer& answer = nearestAnswers_[nextNearestAnswer_++ % nearestAnswers_.size()];
  answer = NearestAnswer{true, false, p, halfExtents, {}, 0};
  float pos[3], ext[3], nearest[3];
  Copy(p, pos);
  Copy(halfExtents, ext);
  dtPolyRef ref = 0;
  if (dtStatusFailed(query_->findNearestPoly(pos, ext, &WalkFilter(), &ref, nearest)) || !ref) return false;
  out = V(nearest);
  if (refOut) *refOut = ref;
  answer.found = true;
  answer.nearest = out;
  answer.ref = ref;
  return true;
}

void NavMeshService::SetFloors(const std::vector<NavBox>& floors) {
  floorTops_.clear();
  floorBoundsCellSize_ = settings.cellSize;
  for (const NavBox& b : floors) {
    FloorTop f;
    for (int i = 1; i < 3; ++i)
      if (std::fabs(b.axis[i].y) > std::fabs(b.axis[f.up].y)) f.up = i;
    f.normal = b.axis[f.up].y >= 0 ? b.axis[f.up] : -b.axis[f.up];
    if (f.normal.y < 0.1f) continue;  // a wall or worse: never a floor under anyone
    f.half[0] = b.halfSize.x;
    f.half[1] = b.halfSize.y;
    f.half[2] = b.halfSize.z;
    f.top = b.center + f.normal * f.half[f.up];
    f.center = b.center;
    for (int i = 0; i < 3; ++i) f.axis[i] = b.axis[i];
    // A point over the face lies within the box grown by a cell across (and not at all up
    // or down), so within that box's extent on x and z; the margin covers rounding. Only for
    // square axes (unit, at right angles), where that extent is a sum along the axes.
    bool square = std::isfinite(floorBoundsCellSize_);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        square = square && std::fabs(Vector3::Dot(b.axis[i], b.axis[j]) - (i == j ? 1.0f : 0.0f)) < 1e-3f;
    float reachX = 0, reachZ = 0, size = 0;
    for (int i = 0; i < 3; ++i) {
      float h = f.half[i] + (i == f.up ? 0 : std::max(0.0f, floorBoundsCellSize_));
      reachX += std::fabs(b.axis[i].x) * h;
      reachZ += std::fabs(b.axis[i].z) * h;
      size += h;
    }
    float margin = 0.05f + 0.01f * size + 1e-4f * std::max(std::fabs(b.center.x), std::fabs(b.center.z));
    f.minX = b.center.x - reachX - margin;
    f.maxX = b.center.x + reachX + margin;
    f.minZ = b.center.z - reachZ - margin;
    f.maxZ = b.center.z + reachZ + margin;
    f.bounded = square && std::isfinite(f.minX) && std::isfinite(f.maxX) && std::isfinite(f.minZ) &&
                std::isfinite(f.maxZ);
    floorTops_.push_back(f);
  }

  // A grid over the bounded faces: each cell lists, in order, the faces whose extent reaches
  // into it (and every unbounded one), so a point is tested against those alone. Which cell
  // a value falls in never decreases as the value grows, so a point within a face's extent
  // falls in a cell between those of the extent's ends.
  floorCells_.clear();
  floorCellStart_.clear();
  bool anyBounded = false;
  float x0 = INF, x1 = -INF, z0 = INF, z1 = -INF;
  for (const FloorTop& f : floorTops_)
    if (f.bounded) {
      anyBounded = true;
      x0 = std::min(x0, f.minX);
      x1 = std::max(x1, f.maxX);
      z0 = std::min(z0, f.minZ);
      z1 = std::max(z1, f.maxZ);
    }
  if (!anyBounded) return;
  constexpr int MAX_CELLS_ACROSS = 64;
  constexpr float MIN_CELL = 1;  // world units
  const float cell = std::max(MIN_CELL, std::max(x1 - x0, z1 - z0) / MAX_CELLS_ACROSS);
  floorGridX0_ = x0;
  floorGridZ0_ = z0;
  floorGridInverseCell_ = 1 / cell;
  floorGridNx_ = std::clamp(static_cast<int>((x1 - x0) / cell) + 1, 1, MAX_CELLS_ACROSS + 1);
  floorGridNz_ = std::clamp(static_cast<int>((z1 - z0) / cell) + 1, 1, MAX_CELLS_ACROSS + 1);
  std::vector<std::vector<uint32_t>> cells(static_cast<size_t>(floorGridNx_ * floorGridNz_));
  for (size_t i = 0; i < floorTops_.size(); ++i) {
    const FloorTop& f = floorTops_[i];
    const int ix0 = f.bounded ? FloorCellX(f.minX) : 0, ix1 = f.bounded ? FloorCellX(f.maxX) : floorGridNx_ - 1;
    const int iz0 = f.bounded ? FloorCellZ(f.minZ) : 0, iz1 = f.bounded ? FloorCellZ(f.maxZ) : floorGridNz_ - 1;
    for (int iz = iz0; iz <= iz1; ++iz)
      for (int ix = ix0; ix <= ix1; ++ix) cells[static_cast<size_t>(iz * floorGridNx_ + ix)].push_back(static_cast<uint32_t>(i));
  }
  floorCellStart_.reserve(cells.size() + 1);
  for (const std::vector<uint32_t>& c : cells) {
    floorCellStart_.push_back(static_cast<uint32_t>(floorCells_.size()));
    floorCells_.insert(floorCells_.end(), c.begin(), c.end());
  }
  floorCellStart_.push_back(static_cast<uint32_t>(floorCells_.size()));
}

// The grid column of x, clamped to the grid (a NaN goes to the first).
int NavMeshService::FloorCellX(float x) const {
  const float at = (x - floorGridX0_) * floorGridInverseCell_;
  return at >= 0 ? (at < static_cast<float>(floorGridNx_) ? static_cast<int>(at) : floorGridNx_ - 1) : 0;
}
int NavMeshService::FloorCellZ(float z) const {
  const float at = (z - floorGridZ0_) * floorGridInverseCell_;
  return at >= 0 ? (at < static_cast<float>(floorGridNz_) ? static_cast<int>(at) : floorGridNz_ - 1) : 0;
}

// The mesh lies up to a voxel above the floor it was made from; feet go on the floor itself,
// the top face of the surface box under the point, when one is that close.
Vector3 NavMeshService::OnFloor(Vector3 p) const {
  const float reach = 2 * settings.cellHeight;
  // Faces far from the point are skipped: it cannot lie over them. Only while the cell size
  // is no larger than the one the bounds were made with.
  const bool skipFar = settings.cellSize <= floorBoundsCellSize_;
  float best = p.y, bestGap = INF;
  const uint32_t* listed = nullptr;
  size_t count = floorTops_.size();
  if (skipFar && !floorCellStart_.empty()) {
    const size_t c = static_cast<size_t>(FloorCellZ(p.z) * floorGridNx_ + FloorCellX(p.x));
    listed = floorCells_.data() + floorCellStart_[c];
    count = floorCellStart_[c + 1] - floorCellStart_[c];
  }
  for (size_t k = 0; k < count; ++k) {
    const FloorTop& f = floorTops_[listed ? listed[k] : k];
    if (skipFar && f.bounded && !(p.x >= f.minX && p.x <= f.maxX && p.z >= f.minZ && p.z <= f.maxZ)) continue;
    const Vector3 n = f.normal, top = f.top;
    float y = top.y - (n.x * (p.x - top.x) + n.z * (p.z - top.z)) / n.y;
    float gap = std::fabs(y - p.y);
    if (gap > reach || gap >= bestGap) continue;
    Vector3 local = Vector3{p.x, y, p.z} - f.center;
    bool inside = true;
    for (int i = 0; i < 3 && inside; ++i)
      if (i != f.up) inside = std::fabs(Vector3::Dot(local, f.axis[i])) <= f.half[i] + settings.cellSize;
    if (inside) {
      best = y;
      bestGap = gap;
    }
  }
  return {p.x, best, p.z};
}

bool NavMeshService::SamplePosition(Vector3 position, float maxDistance, Vector3& hit) {
  if (!EnsureBuilt() || !(maxDistance > 0)) return false;
  Vector3 nearest;
  if (!NearestPoint(position, {maxDistance, maxDistance, maxDistance}, nearest)) return false;
  if (Vector3::Distance(nearest, position) > maxDistance) return false;
  hit = OnFloor(nearest);
  return true;
}

bool NavMeshService::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
  corners.clear();
  if (!EnsureBuilt()) return false;
  Vector3 reach{PLACEMENT_REACH[0], PLACEMENT_REACH[1], PLACEMENT_REACH[2]};
  Vector3 start, end;
  dtPolyRef startRef = 0, endRef = 0;
  if (!NearestPoint(from, reach, start, &startRef) || !NearestPoint(to, reach, end, &endRef)) return false;
  float s[3], e[3];
  Copy(start, s);
  Copy(end, e);
  std::vector<dtPolyRef> polys(MAX_PATH_POLYS);
  int count = 0;
  if (dtStatusFailed(query_->findPath(startRef, endRef, s, e, &WalkFilter(), polys.data(), &count, MAX_PATH_POLYS)) ||
      count == 0)
    return false;
  bool complete = polys[static_cast<size_t>(count - 1)] == endRef;
  if (!complete) query_->closestPointOnPoly(polys[static_cast<size_t>(count - 1)], e, e, nullptr);
  std::vector<float> straight(MAX_PATH_POLYS * 3);
  int n = 0;
  if (dtStatusFailed(query_->findStraightPath(s, e, polys.data(), count, straight.data(), nullptr, nullptr, &n,
                                              MAX_PATH_POLYS)))
    return false;
  for (int i = 0; i < n; ++i) corners.push_back(OnFloor(V(&straight[static_cast<size_t>(i) * 3])));
  return complete;
}

void NavMeshService::AddSurface(NavMeshSurface& s) {
  surfaces_.push_back(&s);
  dirty_ = true;
}

void NavMeshService::RemoveSurface(NavMeshSurface& s) {
  std::erase_if(surfaces_, [&s](const Ref<NavMeshSurface>& r) { return r.get() == &s || !r; });
  dirty_ = true;
}

void NavMeshService::AddObstacle(NavMeshObstacle& o) {
  obstacles_.push_back(&o);
  dirty_ = true;
}

void NavMeshService::RemoveObstacle(NavMeshObstacle& o) {
  std::erase_if(obstacles_, [&o](const Ref<NavMeshObstacle>& r) { return r.get() == &o || !r; });
  dirty_ = true;
}

// --- agents ---

NavMeshService::Slot* NavMeshService::Find(NavAgentId id) {
  if (id.slot < 0 || id.slot >= static_cast<int>(slots_.size())) return nullptr;
  Slot& s = slots_[static_cast<size_t>(id.slot)];
  return s.generation == id.generation && s.owner ? &s : nullptr;
}

NavAgentId NavMeshService::AddAgent(NavMeshAgent& a) {
  size_t i = 0;
  while (i < slots_.size() && slots_[i].owner) ++i;
  if (i == slots_.size()) slots_.emplace_back();
  Slot& s = slots_[i];
  LeaveCrowd(s);  // a slot whose owner vanished without leaving
  uint32_t generation = s.generation + 1;
  s = Slot{};
  s.generation = generation;
  s.owner = &a;
  s.lastWritten = a.transform().position();
  // During a scene load the mesh is stale; the build at its end places every agent.
  if (!dirty_ && crowd_) Place(s, s.lastWritten, false);
  else ReportSlot(s);
  return NavAgentId{static_cast<int>(i), generation};
}

void NavMeshService::RemoveAgent(NavAgentId& id) {
  if (Slot* s = Find(id)) {
    LeaveCrowd(*s);
    s->owner = nullptr;
  }
  id = {};
}

void NavMeshService::LeaveCrowd(Slot& s) {
  if (crowd_ && s.crowdIndex >= 0) crowd_->removeAgent(s.crowdIndex);
  s.crowdIndex = -1;
}

bool NavMeshService::Place(Slot& s, Vector3 position, bool keepDestination) {
  bool placed = Join(s, position, keepDestination);
  ReportSlot(s);
  return placed;
}

bool NavMeshService::Join(Slot& s, Vector3 position, bool keepDestination) {
  LeaveCrowd(s);
  if (!keepDestination) {
    s.hasDestination = false;
    s.destinationDirty = false;
  }
  NavMeshAgent* a = s.owner.get();
  if (!crowd_ || !a) return false;
  Vector3 snapped;
  if (!NearestPoint(position, {PLACEMENT_REACH[0], PLACEMENT_REACH[1], PLACEMENT_REACH[2]}, snapped)) {
    if (!s.warnedOffMesh)
      engine.log.Warning(fmt::format("NavMeshAgent on {}: no navmesh within reach of ({:.2f}, {:.2f}, {:.2f})",
                                     a->gameObject->path(), position.x, position.y, position.z));
    s.warnedOffMesh = true;
    return false;
  }
  float pos[3];
  Copy(snapped, pos);
  dtCrowdAgentParams params = ParamsFor(*a);
  int index = crowd_->addAgent(pos, &params);
  if (index < 0) {
    if (!s.warnedOffMesh)
      engine.log.Warning(fmt::format("NavMeshAgent on {}: the crowd already moves {} agents",
                                     a->gameObject->path(), MAX_AGENTS));
    s.warnedOffMesh = true;
    return false;
  }
  s.crowdIndex = index;
  s.warnedOffMesh = false;
  s.heldByGame = false;
  s.destinationDirty = s.hasDestination;  // a new crowd agent has no target yet
  a->transform().SetPosition(OnFloor(snapped));
  s.lastWritten = a->transform().position();
  return true;
}

bool NavMeshService::SetDestination(NavAgentId id, Vector3 target) {
  Slot* s = Find(id);
  if (!s || !EnsureBuilt() || s->crowdIndex < 0) return false;
  Vector3 snapped;
  if (!NearestPoint(target, {PLACEMENT_REACH[0], PLACEMENT_REACH[1], PLACEMENT_REACH[2]}, snapped)) return false;
  NavMeshAgent& a = *s->owner;
  a.destination = target;
  s->target = snapped;
  s->hasDestination = true;
  s->destinationDirty = true;
  a.pathPending = true;
  return true;
}

void NavMeshService::ResetPath(NavAgentId id) {
  Slot* s = Find(id);
  if (!s) return;
  s->hasDestination = false;
  s->destinationDirty = false;
  if (crowd_ && s->crowdIndex >= 0) crowd_->resetMoveTarget(s->crowdIndex);
  ReportSlot(*s);
}

bool NavMeshService::Warp(NavAgentId id, Vector3 position) {
  Slot* s = Find(id);
  if (!s || !EnsureBuilt()) return false;
  Vector3 snapped;
  if (!NearestPoint(position, {PLACEMENT_REACH[0], PLACEMENT_REACH[1], PLACEMENT_REACH[2]}, snapped)) return false;
  return Place(*s, snapped, false);
}

// Whether the corridor already ends on `target`, in a last polygon that holds it and comes
// nowhere earlier in the path. Sliding the end there changes nothing: the move along the
// surface stops in the polygon it starts from when that holds the point, and the corridor
// keeps its path when the first polygon of it the move visited is its last one.
bool NavMeshService::EndAlreadyAt(Slot& s, const dtCrowdAgent& ag, const float* target) const {
  const dtPathCorridor& c = ag.corridor;
  const int n = c.getPathCount();
  if (n <= 0 || !dtVisfinite(target) || std::memcmp(c.getTarget(), target, 3 * sizeof(float)) != 0) return false;
  const dtPolyRef* path = c.getPath();
  const dtPolyRef last = path[n - 1];
  for (int i = 0; i < n - 1; ++i)
    if (path[i] == last) return false;
  // The polygon of this mesh found to hold the point last time still does.
  const Vector3 point = V(target);
  if (s.heldEndBuild == buildCount_ && s.heldEndRef == last && SameBits(s.heldEnd, point)) return true;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh_->getTileAndPolyByRef(last, &tile, &poly))) return false;
  float verts[DT_VERTS_PER_POLYGON * 3];
  for (int i = 0; i < poly->vertCount; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
  if (!dtPointInPolygon(target, verts, poly->vertCount)) return false;
  s.heldEndBuild = buildCount_;
  s.heldEndRef = last;
  s.heldEnd = point;
  return true;
}

// Hands a new destination to the crowd. True when a fresh path search was asked for.
bool NavMeshService::SubmitDestination(Slot& s, dtCrowdAgent& ag) {
  if (!s.destinationDirty) return false;
  Vector3 snapped;
  dtPolyRef ref = 0;
  if (!NearestPoint(s.target, {PLACEMENT_REACH[0], PLACEMENT_REACH[1], PLACEMENT_REACH[2]}, snapped, &ref)) {
    s.destinationDirty = false;  // the mesh changed under it; keep whatever path there is
    return false;
  }
  float target[3];
  Copy(snapped, target);
  bool near = Vector3::Distance(V(ag.targetPos), snapped) < RETARGET_DISTANCE;
  if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && near) {
    if (ag.partial) {
      // The goal is out of reach anyway: aim the crowd's own periodic replan at the new one.
      ag.targetRef = ref;
      dtVcopy(ag.targetPos, target);
      s.destinationDirty = false;
      return false;
    }
    if (EndAlreadyAt(s, ag, target) || ag.corridor.moveTargetPosition(target, query_.get(), &WalkFilter())) {
      Vector3 end = V(ag.corridor.getTarget());
      if (Distance2D(end, snapped) < 0.05f && std::fabs(end.y - snapped.y) < settings.agentMaxClimb) {
        ag.targetRef = ag.corridor.getLastPoly();
        dtVcopy(ag.targetPos, ag.corridor.getTarget());
        s.destinationDirty = false;
        return false;
      }
    }
  } else if (Planning(ag) && near) {
    return false;  // the search under way serves; the end slides once it is ready
  }
  crowd_->requestMoveTarget(s.crowdIndex, ref, target);
  s.destinationDirty = false;
  return true;
}

// Length of the path left (world units). Exact along the corners once the goal is among
// them, otherwise along the straight path through the whole corridor.
float NavMeshService::PathLength(const dtCrowdAgent& ag, bool& goalInSight) const {
  goalInSight = false;
  Vector3 pos = V(ag.npos);
  if (ag.ncorners == 0) {
    goalInSight = true;
    return Vector3::Distance(pos, V(ag.corridor.getTarget()));
  }
  auto sum = [&pos](const float* verts, int n) {
    float len = 0;
    Vector3 prev = pos;
    for (int i = 0; i < n; ++i) {
      Vector3 c = V(&verts[i * 3]);
      len += Vector3::Distance(prev, c);
      prev = c;
    }
    return len;
  };
  if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) {
    goalInSight = true;
    return sum(ag.cornerVerts, ag.ncorners);
  }
  straightPath_.resize(MAX_PATH_POLYS * 3);
  int n = 0;
  if (dtStatusFailed(query_->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(),
                                              ag.corridor.getPathCount(), straightPath_.data(), nullptr, nullptr,
                                              &n, MAX_PATH_POLYS)))
    return sum(ag.cornerVerts, ag.ncorners) + Vector3::Distance(V(&ag.cornerVerts[(ag.ncorners - 1) * 3]),
                                                                  V(ag.corridor.getTarget()));
  return sum(straightPath_.data(), n);
}

// Per-frame steering limits: top speed (with braking of our own in place of Detour's), and
// halting for a stopped agent or one that has arrived. Returns the speed the agent may have.
float NavMeshService::SyncParameters(Slot& s, dtCrowdAgent& ag, float dt, bool freshRequest, bool& halted) {
  NavMeshAgent& a = *s.owner;
  dtCrowdAgentParams p = ParamsFor(a);
  float allowed = p.maxSpeed;
  halted = a.isStopped;
  if (!halted && s.hasDestination && (freshRequest || Following(ag))) {
    // A path asked for this frame has no corners yet: judge by the straight line.
    bool goalInSight = true;
    float pathLeft = freshRequest ? Vector3::Distance(V(ag.npos), s.target) : PathLength(ag, goalInSight);
    Vector3 goal = freshRequest || ag.ncorners == 0 ? s.target : V(&ag.cornerVerts[(ag.ncorners - 1) * 3]);
    if (goalInSight) {
      float left = pathLeft - std::max(0.0f, a.stoppingDistance);
      if (a.autoBraking) {
        allowed = std::min({allowed, std::sqrt(2 * p.maxAcceleration * std::max(0.0f, left)), left / dt});
        halted = left <= ARRIVAL_TOLERANCE;
      } else {
        halted = left <= allowed * dt;  // runs on at full speed and halts within one step
      }
      // Detour scales the speed by distance within two radii of the goal; undo that so
      // the braking above (or none) is what the agent does. The velocity is clamped after
      // the step, so a goal Detour does not see yet cannot make the agent run.
      float detourSlowDown = p.radius * 2;
      float goal2D = Distance2D(V(ag.npos), goal);
      p.maxSpeed = allowed;
      if (goal2D < detourSlowDown) p.maxSpeed *= detourSlowDown / std::max(goal2D, ARRIVAL_TOLERANCE);
    }
  }
  if (halted) {
    allowed = p.maxSpeed = 0;
    Halt(ag);
  }
  crowd_->updateAgentParameters(s.crowdIndex, &p);
  return allowed;
}

void NavMeshService::ReportSlot(Slot& s) {
  NavMeshAgent* a = s.owner.get();
  if (!a) return;
  const dtCrowdAgent* ag = crowd_ && s.crowdIndex >= 0 ? crowd_->getAgent(s.crowdIndex) : nullptr;
  a->isOnNavMesh = ag != nullptr;
  if (!ag) {
    a->velocity = Vector3::zero();
    a->hasPath = false;
    a->pathPending = s.hasDestination && s.destinationDirty;
    a->remainingDistance = 0;
    return;
  }
  a->velocity = V(ag->vel);
  a->hasPath = s.hasDestination && Following(*ag) && !s.destinationDirty;
  a->pathPending = s.hasDestination && (s.destinationDirty || Planning(*ag));
  if (!s.hasDestination) a->remainingDistance = 0;
  else if (!a->hasPath) a->remainingDistance = Vector3::Distance(V(ag->npos), s.target);
  else {
    bool goalInSight = false;
    a->remainingDistance = PathLength(*ag, goalInSight);
  }
}

// --- the frame ---

void NavMeshService::SceneLoaded() {
  bakedCandidate_.clear();
  const int scene = engine.activeSceneIndex;
  if (useBakedFiles && dirty_ && scene >= 0 && scene < static_cast<int>(engine.buildScenes.size()) &&
      !engine.buildScenes[static_cast<size_t>(scene)].empty())
    bakedCandidate_ = (Resources::AssetsDir() / NavMeshBake::FileFor(engine.buildScenes[static_cast<size_t>(scene)])).string();
  EnsureBuilt();
  bakedCandidate_.clear();
}

void NavMeshService::AfterRoutines(float dt) {
  if (!EnsureBuilt()) return;

  // Agents whose object goes at the end of this frame stand still from now on; agents not
  // yet on the mesh try again; transforms moved by the game move their agents.
  for (Slot& s : slots_) {
    NavMeshAgent* a = s.owner.get();
    if (!a) {
      LeaveCrowd(s);
      continue;
    }
    if (a->gameObject->destroyed() || !a->isActiveAndEnabled()) {
      LeaveCrowd(s);
      continue;
    }
    Vector3 now = a->transform().position();
    if (s.crowdIndex < 0) {
      Place(s, now, true);
      continue;
    }
    dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
      Place(s, now, true);
    } else if (Vector3::Distance(now, s.lastWritten) > MOVED_BY_GAME) {
      Vector3 snapped;
      bool onMesh = NearestPoint(now, {PLACEMENT_REACH[0], PLACEMENT_REACH[1], PLACEMENT_REACH[2]}, snapped);
      // Straight down (sinking) or off the mesh: the agent stays where it is in the crowd,
      // and while it is halted the transform is the game's.
      if (onMesh && Distance2D(snapped, V(ag->npos)) > MOVED_BY_GAME) {
        Place(s, now, true);
      } else {
        s.lastWritten = now;
        s.heldByGame = true;
      }
    }
  }

  if (dt > 0) {
    std::vector<Vector3>& before = stepBefore_;
    std::vector<float>& allowed = stepAllowed_;
    // Read back only for the agents that the loop below fills in.
    before.resize(slots_.size());
    allowed.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
      Slot& s = slots_[i];
      if (!s.owner || s.crowdIndex < 0) continue;
      dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
      bool fresh = SubmitDestination(s, *ag);
      bool halted = false;
      allowed[i] = SyncParameters(s, *ag, dt, fresh, halted);
      before[i] = V(ag->npos);
    }

    crowd_->update(dt, nullptr);

    for (size_t i = 0; i < slots_.size(); ++i) {
      Slot& s = slots_[i];
      NavMeshAgent* a = s.owner.get();
      if (!a || s.crowdIndex < 0) continue;
      dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
      float speed = dtVlen(ag->vel);
      if (allowed[i] <= 0) Halt(*ag);
      else if (speed > allowed[i]) dtVscale(ag->vel, ag->vel, allowed[i] / speed);
      Transform& t = a->transform();
      if (s.heldByGame && allowed[i] <= 0) {
        // Others bump into it as into a post: pushed, it would pop back up to the floor.
        float held[3];
        Copy(before[i], held);
        ag->corridor.movePosition(held, query_.get(), &WalkFilter());
        dtVcopy(ag->npos, ag->corridor.getPos());
        continue;
      }
      s.heldByGame = false;
      Vector3 after = V(ag->npos);
      if (Vector3::Distance(after, before[i]) > 1e-5f) {
        t.SetPosition(OnFloor(after));
        s.lastWritten = t.position();
      }
      Vector3 flat{ag->vel[0], 0, ag->vel[2]};
      if (a->updateRotation && flat.magnitude() > TURN_MIN_SPEED)
        t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat), a->angularSpeed * dt));
    }
  }
  for (Slot& s : slots_) ReportSlot(s);
}

}  // namespace velmora
