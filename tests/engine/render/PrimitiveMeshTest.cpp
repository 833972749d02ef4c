// The built-in shapes: their size (visibility tests use it) and their facing.
#include <gtest/gtest.h>

#include "engine/render/PrimitiveMesh.h"

using namespace velmora;
using SHAPE = PrimitiveMesh::SHAPE;

TEST(PrimitiveMesh, ShapesHaveTheirSizeAndFaceOutward) {
  struct Case {
    SHAPE shape;
    Vector3 size;
  };
  // The plane is flat in y and the quad flat in z, so their bounds have one zero side. The capsule
  // and cylinder are twice as tall as wide.
  const Case cases[] = {
      {SHAPE::cube, {1, 1, 1}},     {SHAPE::sphere, {1, 1, 1}}, {SHAPE::capsule, {1, 2, 1}},
      {SHAPE::cylinder, {1, 2, 1}}, {SHAPE::plane, {10, 0, 10}}, {SHAPE::quad, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    const MeshData& m = PrimitiveMesh::Get(c.shape);
    const char* name = PrimitiveMesh::Name(c.shape);
    ASSERT_FALSE(m.indices.empty()) << name;
    // The loop below reads indices in threes, so a count that is not a multiple of three would run
    // it past the end.
    EXPECT_EQ(m.indices.size() % 3, 0u) << name;
    Vector3 size = m.bounds.size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3) << name;
    EXPECT_NEAR(size.y, c.size.y, 1e-3) << name;
    EXPECT_NEAR(size.z, c.size.z, 1e-3) << name;
    EXPECT_NEAR(m.bounds.center.magnitude(), 0, 1e-3) << name << " is centred";
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c2 = m.positions[m.indices[i + 2]];
      // The first corner's normal stands for the whole triangle. The strict comparison below also
      // fails a triangle without area, whose cross product is zero.
      Vector3 n = m.normals[m.indices[i]];
      // Front faces wind clockwise seen from outside: in the left-handed frame, along the normal.
      ASSERT_GT(Vector3::Dot(Vector3::Cross(b - a, c2 - a), n), 0) << name << " triangle " << i / 3;
      // The plane and the quad pass through the origin, so the line from the origin to a
      // triangle's middle lies in the surface and says nothing about outward. For the solids,
      // which are centred, it points out.
      if (c.shape != SHAPE::plane && c.shape != SHAPE::quad) {
        ASSERT_GE(Vector3::Dot(n, (a + b + c2) * (1 / 3.0f)), 0) << name << " normal points outward";
      }
    }
  }
  EXPECT_TRUE(PrimitiveMesh::Get(SHAPE::none).indices.empty());
  EXPECT_EQ(PrimitiveMesh::Get(SHAPE::quad).normals[0], Vector3::back()) << "the quad faces -z";
}
