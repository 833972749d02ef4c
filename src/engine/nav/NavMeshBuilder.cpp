/*
 * Builds a one-tile Detour navmesh from oriented boxes. Each box becomes twelve triangles, which
 * Recast rasterizes into a voxel height field, floors before obstacles. The field is filtered,
 * compacted, cleared under obstacles, eroded by the agent radius, and then turned into regions,
 * contours, polygons and height detail. Each stage reads the result of the one before, so the
 * order is fixed. Detour finally packs the polygons into one block of bytes, which the returned
 * mesh owns and which can also be copied out for baking.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/Transform.h"

namespace velmora {

namespace {

// The grid is one allocation of width * height columns; past this a level needs tiles.
constexpr long long MAX_GRID_CELLS = 16LL * 1024 * 1024;
constexpr int VERTS_PER_POLY = 6;
constexpr unsigned short WALK_FLAG = 1;  // Detour's default filter passes any non-zero flag

struct Triangles {
  std::vector<float> verts;
  std::vector<int> tris;

  void AddBox(const NavBox& b) {
    // Indices are shared across all boxes, so each box starts where the last one ended: the second
    // box's corners are 8 to 15.
    int base = static_cast<int>(verts.size() / 3);
    for (int i = 0; i < 8; ++i) {
      Vector3 c = b.Corner(i);
      verts.insert(verts.end(), {c.x, c.y, c.z});
    }
    // Faces as corner quads, with the axis and side they face.
    struct Face {
      int q[4];
      int axis;
      float side;
    };
    static constexpr Face faces[6] = {
        {{0, 2, 6, 4}, 0, -1}, {{1, 3, 7, 5}, 0, 1}, {{0, 1, 5, 4}, 1, -1},
        {{2, 3, 7, 6}, 1, 1},  {{0, 1, 3, 2}, 2, -1}, {{4, 5, 7, 6}, 2, 1}};
    for (const Face& f : faces) {
      Vector3 outward = b.axis[f.axis] * f.side;
      Vector3 a = b.Corner(f.q[0]), c1 = b.Corner(f.q[1]), c2 = b.Corner(f.q[2]);
      // Recast takes a face as walkable by its winding, so wind every face outward.
      bool flip = Vector3::Dot(Vector3::Cross(c1 - a, c2 - a), outward) < 0;
      int q0 = base + f.q[0], q1 = base + f.q[1], q2 = base + f.q[2], q3 = base + f.q[3];
      if (flip) tris.insert(tris.end(), {q0, q2, q1, q0, q3, q2});
      else tris.insert(tris.end(), {q0, q1, q2, q0, q2, q3});
    }
  }
  int vertCount() const { return static_cast<int>(verts.size() / 3); }
  int triCount() const { return static_cast<int>(tris.size() / 3); }
};

// The box's outline seen from above, as a convex polygon for Recast's area marking.
std::vector<float> Footprint(const NavBox& b) {
  struct P {
    float x, z;
  };
  std::vector<P> pts;
  for (int i = 0; i < 8; ++i) {
    Vector3 c = b.Corner(i);
    pts.push_back({c.x, c.z});
  }
  // The hull walk below needs the points ordered by x, then z.
  std::sort(pts.begin(), pts.end(), [](P a, P c) { return a.x < c.x || (a.x == c.x && a.z < c.z); });
  // Positive when o, a, c turn one way, negative for the other, zero when they are in line or
  // coincide.
  auto cross = [](P o, P a, P c) { return (a.x - o.x) * (c.z - o.z) - (a.z - o.z) * (c.x - o.x); };
  std::vector<P> hull(2 * pts.size());
  size_t k = 0;
  // Builds one side of the hull from left to right. Dropping points with a zero cross product also
  // removes duplicates, and an upright box has them, since its top and bottom corners coincide
  // from above.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // Comes back along the other side; t keeps the first side from being popped.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The walk ends on its starting point, so the last entry is dropped. An upright box leaves 4
  // points from its 8 corners; one with no thickness leaves 2.
  hull.resize(k > 1 ? k - 1 : k);
  std::vector<float> out;
  for (P p : hull) out.insert(out.end(), {p.x, 0.0f, p.z});
  return out;
}

// Owns Recast's intermediate data so every early return frees it.
struct RecastScratch {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  // Stages that were not reached are still null, which Recast's free functions accept.
  ~RecastScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

}  // namespace

// Defined here because the header only forward-declares dtNavMesh. Freeing the mesh also frees its
// tile bytes, as they were added with DT_TILE_FREE_DATA.
void DetourNavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavBox NavBox::FromTransform(const Transform& t, Vector3 localCenter, Vector3 size) {
  NavBox b;
  b.center = t.TransformPoint(localCenter);
  Quaternion r = t.rotation();
  Vector3 s = Vector3::Scale(size, t.lossyScale());
  b.axis[0] = r * Vector3::right();
  b.axis[1] = r * Vector3::up();
  b.axis[2] = r * Vector3::forward();
  // A mirrored transform has a negative scale; fabs keeps the half size positive. Size 2 at scale
  // -3 gives 3.
  b.halfSize = {std::fabs(s.x) / 2, std::fabs(s.y) / 2, std::fabs(s.z) / 2};
  return b;
}

// Takes i from 0 to 7. Corner 5 is binary 101, so it lies at +x, -y, +z along the box's own axes.
Vector3 NavBox::Corner(int i) const {
  return center + axis[0] * ((i & 1) ? halfSize.x : -halfSize.x) +
         axis[1] * ((i & 2) ? halfSize.y : -halfSize.y) + axis[2] * ((i & 4) ? halfSize.z : -halfSize.z);
}

NavMeshBuilder::Result NavMeshBuilder::Build(const std::vector<NavBox>& floors,
                                             const std::vector<NavBox>& obstacles,
                                             const NavBuildSettings& s, bool keepData) {
  Result result;
  // Moves the result out with the reason set. The mesh is assigned only at the very end, so a
  // failed result has a null one.
  auto fail = [&result](std::string why) {
    result.error = std::move(why);
    return std::move(result);
  };
  // Must come before the bounds are computed, which start from the first floor vertex.
  if (floors.empty()) return fail("no walkable surface");

  Triangles floorTris, obstacleTris;
  for (const NavBox& b : floors) floorTris.AddBox(b);
  for (const NavBox& b : obstacles) obstacleTris.AddBox(b);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Rounding goes against the agent: headroom and radius up, climb down. The defaults give 18
  // cells of height, 4 of climb and 2 of radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;      // cells; smaller islands (a box top, a sliver) are dropped
  cfg.mergeRegionArea = 20 * 20;  // cells; smaller regions merge into a neighbour
  cfg.maxVertsPerPoly = VERTS_PER_POLY;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  // Obstacles count for the bounds only where they overlap floors; clamping is Recast's.
  rcCalcBounds(floorTris.verts.data(), floorTris.vertCount(), cfg.bmin, cfg.bmax);
  cfg.bmax[1] += s.agentHeight;  // headroom above the highest floor is still examined
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Checked before the height field is allocated, and multiplied as long long so that large sides
  // do not overflow int. At the default cell size the limit is a square about 819 units wide.
  if (static_cast<long long>(cfg.width) * cfg.height > MAX_GRID_CELLS)
    return fail(fmt::format("the walkable area ({:.0f} x {:.0f} m) is too large for one navmesh tile",
                            cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]));

  // False turns off Recast's logging and timers.
  rcContext ctx(false);
  RecastScratch r;
  r.solid = rcAllocHeightfield();
  if (!r.solid || !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("out of memory for the height field");

  // Floors first: flat faces walkable, the rest solid.
  std::vector<unsigned char> areas(static_cast<size_t>(floorTris.triCount()), RC_NULL_AREA);
  // Raises only faces whose outward normal is within the slope limit of straight up; sides and
  // undersides keep RC_NULL_AREA.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, floorTris.verts.data(), floorTris.vertCount(),
                          floorTris.tris.data(), floorTris.triCount(), areas.data());
  if (!rcRasterizeTriangles(&ctx, floorTris.verts.data(), floorTris.vertCount(), floorTris.tris.data(),
                            areas.data(), floorTris.triCount(), *r.solid, cfg.walkableClimb))
    return fail("could not rasterize the floors");
  // Obstacles after the floors, unwalkable: a span merged with a floor takes the obstacle's
  // area, so a wall standing on a floor is not walked over.
  if (obstacleTris.triCount() > 0) {
    std::vector<unsigned char> solidAreas(static_cast<size_t>(obstacleTris.triCount()), RC_NULL_AREA);
    if (!rcRasterizeTriangles(&ctx, obstacleTris.verts.data(), obstacleTris.vertCount(),
                              obstacleTris.tris.data(), solidAreas.data(), obstacleTris.triCount(), *r.solid,
                              cfg.walkableClimb))
      return fail("could not rasterize the obstacles");
  }

  // This filter can make a low obstacle span walkable again when it is within climbing height of a
  // walkable one. The ledge filter has to follow, or its result would be overridden.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);

  r.chf = rcAllocCompactHeightfield();
  if (!r.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf))
    return fail("could not compact the height field");
  rcFreeHeightField(r.solid);
  // Cleared so that the scratch destructor does not free it a second time.
  r.solid = nullptr;

  // An obstacle lower than a step would merge into the floor as walkable; its footprint
  // is cleared explicitly, before erosion, so the agent radius is kept around it too.
  for (const NavBox& b : obstacles) {
    std::vector<float> poly = Footprint(b);
    // Three floats per point, so under 9 there is no polygon to mark, as with a box seen edge-on.
    if (poly.size() < 9) continue;
    float lo = b.center.y, hi = b.center.y;
    for (int i = 0; i < 8; ++i) {
      lo = std::min(lo, b.Corner(i).y);
      hi = std::max(hi, b.Corner(i).y);
    }
    // The height range is widened by one climb each way to catch the floor the obstacle stands on
    // as well as its top. A crate from 0 to 0.3 with the default climb clears surfaces from -0.4
    // to 0.7, while a storey 3 units up stays walkable.
    rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(poly.size() / 3), lo - s.agentMaxClimb,
                         hi + s.agentMaxClimb, RC_NULL_AREA, *r.chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf)) return fail("could not erode the walkable area");
  // The region step grows its regions from this distance field, so it has to be built first and
  // after erosion.
  if (!rcBuildDistanceField(&ctx, *r.chf)) return fail("could not build the distance field");
  if (!rcBuildRegions(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("could not build regions");

  r.cset = rcAllocContourSet();
  if (!r.cset || !rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset))
    return fail("could not build contours");
  if (r.cset->nconts == 0) return fail("nothing is walkable");
  r.pmesh = rcAllocPolyMesh();
  if (!r.pmesh || !rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh))
    return fail("could not build polygons (too many vertices for one tile?)");
  r.dmesh = rcAllocPolyMeshDetail();
  if (!r.dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.dmesh))
    return fail("could not build the height detail");
  if (r.pmesh->npolys == 0) return fail("nothing is walkable");

  // Recast leaves the flags for the caller to fill, and Detour's filter refuses a polygon whose
  // flags are zero.
  for (int i = 0; i < r.pmesh->npolys; ++i)
    r.pmesh->flags[i] = r.pmesh->areas[i] == RC_WALKABLE_AREA ? WALK_FLAG : 0;

  dtNavMeshCreateParams p{};
  p.verts = r.pmesh->verts;
  p.vertCount = r.pmesh->nverts;
  p.polys = r.pmesh->polys;
  p.polyAreas = r.pmesh->areas;
  p.polyFlags = r.pmesh->flags;
  p.polyCount = r.pmesh->npolys;
  p.nvp = r.pmesh->nvp;
  p.detailMeshes = r.dmesh->meshes;
  p.detailVerts = r.dmesh->verts;
  p.detailVertsCount = r.dmesh->nverts;
  p.detailTris = r.dmesh->tris;
  p.detailTriCount = r.dmesh->ntris;
  // These three are in world units, unlike the voxel counts in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  // The polygon vertices are stored as cell steps from bmin, so these bounds and the cell sizes
  // must be the ones the mesh was built with.
  rcVcopy(p.bmin, r.pmesh->bmin);
  rcVcopy(p.bmax, r.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  // The tree lets Detour find polygons near a point without testing each one in the tile.
  p.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&p, &data, &dataSize)) return fail("could not pack the navmesh (too many vertices?)");
  if (keepData) result.data.assign(data, data + dataSize);  // before Detour links it in place
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    return fail("out of memory for the navmesh");
  }
  // With DT_TILE_FREE_DATA the mesh frees the bytes once init succeeds; until then they belong to
  // this function.
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return fail("could not initialise the navmesh");
  }
  result.polygonCount = r.pmesh->npolys;
  result.mesh = std::move(mesh);
  return result;
}

}  // namespace velmora
