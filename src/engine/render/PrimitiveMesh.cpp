/*
 * Generates the built-in shapes in code and hands them out by reference. Each generator feeds
 * vertices and faces to a MeshBuilder, which settles the winding and measures the bounds in
 * Finish. Make picks the generator for a shape, and the first call to Get builds the whole table
 * at once. Later calls are plain lookups, so a shape's vertices, indices and bounds stay the same
 * for the whole run.
 */
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"

namespace velmora {

namespace {

// Collects vertices and triangles; each triangle is wound to face the way its vertex
// normals point, so the generators below need not track winding by hand.
class MeshBuilder {
 public:
  // Returns the new vertex's index for use in Triangle and Quad. Equal points are not merged,
  // which lets faces share a position but keep their own normals and texture coordinates.
  uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(n);
    mesh.uvs.push_back(uv);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
  }

  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = mesh.positions;
    Vector3 cross = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
    // The test is on the squared length of the cross product, which is zero when two corners
    // coincide. In a sphere's top row each quad loses one triangle this way and keeps the other.
    if (cross.sqrMagnitude() < 1e-12f) return;  // collapsed at a pole
    Vector3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    // In a left-handed frame, Cross(b - a, c - a) points along the normal exactly when the
    // triangle runs clockwise seen from the front, which is how we draw front faces.
    if (Vector3::Dot(cross, n) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }

  // Corners must go around the edge in order, either way round, since the split runs along a to c.
  // Triangle corrects the direction.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // Moves the mesh out, so the builder is spent afterwards. With no vertices the bounds keep their
  // default.
  MeshData Finish() {
    if (!mesh.positions.empty()) {
      Vector3 lo = mesh.positions[0], hi = lo;
      for (Vector3 p : mesh.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
      mesh.bounds = Bounds::FromMinMax(lo, hi);
    }
    return std::move(mesh);
  }

 private:
  MeshData mesh;
};

// Each face gets four vertices of its own, 24 in all, because a shared corner could hold only one
// normal and the edges would shade as if rounded.
MeshData Cube() {
  MeshBuilder b;
  const Vector3 normals[6] = {Vector3::right(), Vector3::left(), Vector3::up(),
                              Vector3::down(),  Vector3::forward(), Vector3::back()};
  for (Vector3 n : normals) {
    // Two axes across the face; any pair perpendicular to n will do.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::Cross(Vector3::up(), n);
    Vector3 v = Vector3::Cross(n, u);
    Vector3 c = n * 0.5f;
    uint32_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
    uint32_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
    uint32_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
    uint32_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
  }
  return b.Finish();
}

// A latitude-longitude sphere of radius r whose upper half is lifted by `stretch` and lower
// half lowered by it: stretch 0 is a sphere, stretch > 0 a capsule (the equator ring is
// repeated at both heights and the band between them is the straight side).
MeshData Rounded(float r, float stretch, int segments, int rings) {
  MeshBuilder b;
  const float totalHeight = 2 * (r + stretch);
  std::vector<std::pair<int, float>> rows;  // (latitude ring, lift)
  for (int ring = 0; ring <= rings / 2; ++ring) rows.push_back({ring, stretch});
  // The sphere goes on after the equator, giving 17 rows for 16 rings; the capsule repeats the
  // equator at the lower height, giving 18. `rings` must be even, or rings / 2 would miss the
  // equator.
  for (int ring = stretch > 0 ? rings / 2 : rings / 2 + 1; ring <= rings; ++ring) rows.push_back({ring, -stretch});
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (auto [ring, lift] : rows) {
    float polar = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);  // 0 at top
    float y = std::cos(polar), ringRadius = std::sin(polar);
    // The last column repeats the first position with u = 1 instead of 0. Without it the final
    // segment would run the texture backwards across its whole width.
    for (int s = 0; s <= segments; ++s) {
      float azimuth = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 n{ringRadius * std::cos(azimuth), y, ringRadius * std::sin(azimuth)};
      Vector3 p = n * r + Vector3{0, lift, 0};
      // v follows height, not angle: on the capsule, 2 units high, the equator rows at y = 0.5 and
      // -0.5 get v = 0.75 and 0.25.
      float v = (p.y + totalHeight / 2) / totalHeight;
      b.Vertex(p, n, {static_cast<float>(s) / static_cast<float>(segments), v});
    }
  }
  for (uint32_t row = 0; row + 1 < rows.size(); ++row)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // `a` is in the upper row and `c` directly below it; with 32 segments the rows lie 33
      // vertices apart.
      uint32_t a = row * stride + s, c = (row + 1) * stride + s;
      b.Quad(a, a + 1, c + 1, c);
    }
  return b.Finish();
}

MeshData Cylinder(int segments) {
  MeshBuilder b;
  const float r = 0.5f, h = 1.0f;  // radius, half height
  for (int s = 0; s <= segments; ++s) {
    float azimuth = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
    Vector3 n{std::cos(azimuth), 0, std::sin(azimuth)};
    float u = static_cast<float>(s) / static_cast<float>(segments);
    // Vertices go in as top and bottom pairs, so column s has its top at 2 * s and its bottom at 2
    // * s + 1. The side quads below rely on this.
    b.Vertex(n * r + Vector3{0, h, 0}, n, {u, 1});
    b.Vertex(n * r + Vector3{0, -h, 0}, n, {u, 0});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    uint32_t a = 2 * s;
    b.Quad(a, a + 2, a + 3, a + 1);
  }
  // The caps need their own rim vertices, because their normals point along y while those of the
  // side point outwards.
  for (float side : {1.0f, -1.0f}) {
    Vector3 n{0, side, 0};
    uint32_t centre = b.Vertex({0, side * h, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      float azimuth = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      float cx = std::cos(azimuth), cz = std::sin(azimuth);
      uint32_t i = b.Vertex({cx * r, side * h, cz * r}, n, {0.5f + cx * 0.5f, 0.5f + cz * 0.5f});
      // The fan joins each rim vertex to the one added just before it, so the first has no
      // triangle yet.
      if (s > 0) b.Triangle(centre, i - 1, i);
    }
  }
  return b.Finish();
}

MeshData Plane() {
  MeshBuilder b;
  const int cells = 10;
  const float size = 10;
  // Makes 11 x 11 vertices for 10 x 10 cells, with x and z running from -5 to 5 and the texture
  // spanning the plane once.
  for (int iz = 0; iz <= cells; ++iz)
    for (int ix = 0; ix <= cells; ++ix) {
      float u = static_cast<float>(ix) / cells, v = static_cast<float>(iz) / cells;
      b.Vertex({(u - 0.5f) * size, 0, (v - 0.5f) * size}, Vector3::up(), {u, v});
    }
  const uint32_t stride = cells + 1;
  for (uint32_t iz = 0; iz < static_cast<uint32_t>(cells); ++iz)
    for (uint32_t ix = 0; ix < static_cast<uint32_t>(cells); ++ix) {
      uint32_t a = iz * stride + ix;
      b.Quad(a, a + 1, a + stride + 1, a + stride);
    }
  return b.Finish();
}

MeshData Quad() {
  MeshBuilder b;
  Vector3 n = Vector3::back();
  uint32_t i0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
  uint32_t i1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
  uint32_t i2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
  uint32_t i3 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
  b.Quad(i0, i1, i2, i3);
  return b.Finish();
}

MeshData Make(PrimitiveMesh::SHAPE shape) {
  using S = PrimitiveMesh::SHAPE;
  switch (shape) {
    case S::none: return {};
    case S::cube: return Cube();
    case S::sphere: return Rounded(0.5f, 0, 32, 16);
    case S::capsule: return Rounded(0.5f, 0.5f, 32, 16);
    case S::cylinder: return Cylinder(32);
    case S::plane: return Plane();
    case S::quad: return Quad();
  }
  return {};
}

}  // namespace

const MeshData& PrimitiveMesh::Get(SHAPE shape) {
  // The static is initialised once, even if threads race to the first call. SHAPE_COUNT must match
  // the enum, or the loop would skip shapes.
  static const std::array<MeshData, SHAPE_COUNT> meshes = [] {
    std::array<MeshData, SHAPE_COUNT> all;
    for (int i = 0; i < SHAPE_COUNT; ++i) all[static_cast<size_t>(i)] = Make(static_cast<SHAPE>(i));
    return all;
  }();
  int i = static_cast<int>(shape);
  // A value outside the enum falls back to slot 0, the empty mesh, instead of reading past the
  // array.
  return meshes[static_cast<size_t>(i >= 0 && i < SHAPE_COUNT ? i : 0)];
}

const char* PrimitiveMesh::Name(SHAPE shape) {
  static constexpr const char* names[SHAPE_COUNT] = {"none", "cube", "sphere", "capsule",
                                                     "cylinder", "plane", "quad"};
  int i = static_cast<int>(shape);
  return i >= 0 && i < SHAPE_COUNT ? names[i] : "none";
}

}  // namespace velmora
