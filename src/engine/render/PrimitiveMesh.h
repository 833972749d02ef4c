#pragma once
#include <cstdint>

#include "engine/render/MeshData.h"

namespace velmora {

// The built-in shapes a MeshRenderer draws; a model is a hierarchy of these.
//   cube      1 x 1 x 1, centred
//   sphere    diameter 1, centred
//   capsule   height 2 along y, radius 0.5 (hemispherical ends), centred
//   cylinder  height 2 along y, radius 0.5, capped, centred
//   plane     10 x 10 on XZ facing +y, a ground plane; one-sided
//   quad      1 x 1 on XY facing -z, so a camera looking along +z sees its front; one-sided
class PrimitiveMesh {
 public:
  enum class SHAPE : int32_t { none, cube, sphere, capsule, cylinder, plane, quad };
  static constexpr int SHAPE_COUNT = 7;

  // The shared mesh of a shape, made on first use; empty for none.
  static const MeshData& Get(SHAPE shape);
  static const char* Name(SHAPE shape);
};

}  // namespace velmora
