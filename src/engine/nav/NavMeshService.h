#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuilder.h"

class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgent;

namespace velmora {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

// An agent's place in the service. Detour reuses its agent indices; the generation makes a
// stale id (of an agent removed since) harmless instead of steering someone else.
struct NavAgentId {
  int slot = -1;
  uint32_t generation = 0;
  explicit operator bool() const { return slot >= 0; }
};

// Navigation: one navmesh built with Recast from the scene's NavMeshSurface and
// NavMeshObstacle boxes, and a Detour crowd that moves every NavMeshAgent in scaled time
// (frame step 6). The mesh is built when a scene has loaded, and again before its next use
// whenever a surface or obstacle has been enabled or disabled. Works the same headless.
class NavMeshService : public EngineService {
 public:
  static constexpr int MAX_AGENTS = 256;         // agents the crowd moves at once
  static constexpr float MAX_AGENT_RADIUS = 2;   // world units; larger agents still work, less well

  // Adds the service to the engine (once; later calls return the same one).
  static NavMeshService* Install(Engine& e);
  explicit NavMeshService(Engine& e);
  ~NavMeshService() override;

  NavBuildSettings settings;  // read at each build
  // At a scene's load, the mesh is read from the file baked beside the scene when that file
  // was made from exactly this geometry; otherwise (no file, other geometry) it is built.
  bool useBakedFiles = true;
  // Keeps a copy of each built tile (lastBuildData) for the baking tool.
  bool keepBuildData = false;

  // --- the mesh ---
  // Geometry changed: the mesh is rebuilt before it is next used.
  void MarkDirty() { dirty_ = true; }
  // Builds now from every enabled surface and obstacle of active objects. False when there
  // is no walkable surface (agents then stay put) or Recast fails (logged as an error).
  bool Build();
  bool hasNavMesh();
  int polygonCount() const { return polygonCount_; }
  double lastBuildMilliseconds() const { return lastBuildMs_; }
  int buildCount() const { return buildCount_; }
  // The last mesh came from a baked file rather than a build.
  bool lastLoadedBaked() const { return lastLoadedBaked_; }
  // What the last build took in, and (with keepBuildData) the tile it made.
  uint64_t lastInputHash() const { return lastInputHash_; }
  const std::vector<unsigned char>& lastBuildData() const { return lastBuildData_; }

  // The nearest navmesh point within maxDistance (world units) of position.
  bool SamplePosition(Vector3 position, float maxDistance, Vector3& hit);
  // The corners of the shortest path, from and to included, each end moved onto the mesh.
  // True when the path reaches `to`; a path to the closest reachable point gives false
  // with the corners of that partial path.
  bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);

  // --- used by the components ---
  void AddSurface(NavMeshSurface& s);
  void RemoveSurface(NavMeshSurface& s);
  void AddObstacle(NavMeshObstacle& o);
  void RemoveObstacle(NavMeshObstacle& o);
  // Joins the crowd at the nearest navmesh point (at once, or when the mesh is next built).
  NavAgentId AddAgent(NavMeshAgent& a);
  // Leaves the crowd; the id is cleared. A stale or empty id does nothing.
  void RemoveAgent(NavAgentId& id);
  bool SetDestination(NavAgentId id, Vector3 target);
  void ResetPath(NavAgentId id);
  bool Warp(NavAgentId id, Vector3 position);

  // --- frame hooks ---
  void AfterRoutines(float dt) override;
  void SceneLoaded() override;

 private:
  struct Slot {
    uint32_t generation = 0;
    Ref<NavMeshAgent> owner;      // null when the slot is free
    int crowdIndex = -1;          // -1 while not on the mesh
    bool hasDestination = false;  // a destination is set and not reset
    bool destinationDirty = false;  // set but not yet handed to the crowd
    Vector3 target;               // the destination moved onto the mesh
    Vector3 lastWritten;          // where the service last put the transform
    bool warnedOffMesh = false;
    bool heldByGame = false;      // the game moved the transform; the service leaves it be
    // The last polygon found to hold the end of the path, on the mesh of which build.
    int heldEndBuild = -1;
    unsigned int heldEndRef = 0;
    Vector3 heldEnd;
  };

  bool EnsureBuilt();
  Slot* Find(NavAgentId id);
  bool Place(Slot& s, Vector3 position, bool keepDestination);  // Join, then report
  bool Join(Slot& s, Vector3 position, bool keepDestination);
  void LeaveCrowd(Slot& s);
  bool SubmitDestination(Slot& s, dtCrowdAgent& ag);
  float SyncParameters(Slot& s, dtCrowdAgent& ag, float dt, bool freshRequest, bool& halted);
  void ReportSlot(Slot& s);
  float PathLength(const dtCrowdAgent& ag, bool& goalInSight) const;
  bool NearestPoint(Vector3 p, Vector3 halfExtents, Vector3& out, unsigned int* ref = nullptr) const;
  Vector3 OnFloor(Vector3 onMesh) const;
  void SetFloors(const std::vector<NavBox>& floors);
  int FloorCellX(float x) const;
  int FloorCellZ(float z) const;
  bool EndAlreadyAt(Slot& s, const dtCrowdAgent& ag, const float* target) const;

  std::vector<Ref<NavMeshSurface>> surfaces_;
  std::vector<Ref<NavMeshObstacle>> obstacles_;
  std::vector<Slot> slots_;
  // The top faces of the last build's floors, for exact heights under agents: what OnFloor
  // needs of each box, worked out once per build in the same operations it used per call.
  struct FloorTop {
    int up = 0;                  // the box axis nearest to vertical
    Vector3 normal;              // that axis, pointing up
    Vector3 top;                 // the middle of the top face
    Vector3 center;
    Vector3 axis[3];
    float half[3] = {0, 0, 0};
    // Where on x and z a point can lie over the face (a generous margin around it), for
    // skipping faces far from the point. Off for a box whose axes are not square.
    bool bounded = false;
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  };
  std::vector<FloorTop> floorTops_;
  float floorBoundsCellSize_ = 0;  // the cell size the bounds allow for
  // The faces by grid cell (indices into floorTops_, cell after cell from floorCellStart_).
  std::vector<uint32_t> floorCells_, floorCellStart_;
  float floorGridX0_ = 0, floorGridZ0_ = 0, floorGridInverseCell_ = 1;
  int floorGridNx_ = 1, floorGridNz_ = 1;
  mutable std::vector<float> straightPath_;  // scratch for path lengths
  std::vector<Vector3> stepBefore_;  // scratch of each step: positions before the crowd moves
  std::vector<float> stepAllowed_;   // and the speed each agent may have
  // The last few nearest-point answers of this mesh (the same point and reach, bit for bit,
  // get the same answer).
  struct NearestAnswer {
    bool valid = false, found = false;
    Vector3 point, halfExtents, nearest;
    unsigned int ref = 0;
  };
  mutable std::array<NearestAnswer, 8> nearestAnswers_{};
  mutable size_t nextNearestAnswer_ = 0;
  mutable size_t lastNearestAnswer_ = 0;  // where the last lookup found its answer
  NavMeshPtr mesh_;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
  std::string bakedCandidate_;  // the scene's baked file, tried at the first build after its load
  bool dirty_ = true;
  bool lastLoadedBaked_ = false;
  uint64_t lastInputHash_ = 0;
  std::vector<unsigned char> lastBuildData_;
  int polygonCount_ = 0;
  double lastBuildMs_ = 0;
  int buildCount_ = 0;
};

}  // namespace velmora
