#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

class dtNavMesh;

namespace velmora {

class Transform;

// An oriented box in world space: what a NavMeshSurface or NavMeshObstacle contributes.
struct NavBox {
  Vector3 center;
  Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};  // unit, world
  Vector3 halfSize;  // along each axis, world units, never negative

  // The box `size` at `center`, both in the transform's local space.
  static NavBox FromTransform(const Transform& t, Vector3 center, Vector3 size);
  Vector3 Corner(int i) const;  // bit 0: +x, bit 1: +y, bit 2: +z
};

// How the navmesh is voxelised and what an agent of the mesh can do. Every agent walks
// the same mesh; the crowd keeps agents of other sizes apart.
struct NavBuildSettings {
  float cellSize = 0.2f;       // world units, horizontal voxel size
  float cellHeight = 0.1f;     // world units, vertical voxel size
  float agentRadius = 0.4f;    // world units kept clear of walls and obstacles
  float agentHeight = 1.8f;    // world units of headroom a floor needs
  float agentMaxClimb = 0.4f;  // world units, highest step walked up
  float agentMaxSlope = 45;    // degrees, steepest walkable floor
};

struct DetourNavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, DetourNavMeshDeleter>;

// Turns floor and obstacle boxes into a single-tile Detour navmesh with Recast.
class NavMeshBuilder {
 public:
  struct Result {
    NavMeshPtr mesh;     // null when the build failed or nothing is walkable
    std::string error;   // why, when mesh is null
    int polygonCount = 0;
    std::vector<unsigned char> data;  // the Detour tile as built, when asked for (for baking)
  };

  // Floors are walkable where their faces are flat enough; obstacles block their whole
  // footprint (plus the agent radius), however low they are.
  static Result Build(const std::vector<NavBox>& floors, const std::vector<NavBox>& obstacles,
                      const NavBuildSettings& settings, bool keepData = false);
};

}  // namespace velmora
