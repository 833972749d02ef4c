#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace velmora {

// Triangles in an object's local space. Triangles wind clockwise seen from the side their
// normals face (the left-handed frame's front face).
struct MeshData {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> indices;  // three per triangle
  Bounds bounds;                  // local-space box around every position
};

}  // namespace velmora
