#include "engine/render/MeshRenderer.h"

#include "engine/content/FieldTraits.h"
#include "engine/render/RenderFields.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderRegistry.h"

namespace velmora {

template <>
struct EnumNames<PrimitiveMesh::SHAPE> {
  static constexpr std::array<const char*, PrimitiveMesh::SHAPE_COUNT> names{
      "none", "cube", "sphere", "capsule", "cylinder", "plane", "quad"};
};

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("color", &MeshRenderer::color)
      .Field("texture", &MeshRenderer::texture)
      .Field("textureOffset", &MeshRenderer::textureOffset)
      .Field("textureScale", &MeshRenderer::textureScale)
      .Field("emission", &MeshRenderer::emission)
      .Field("unlit", &MeshRenderer::unlit);
  AddEnabledField(t);
}

void MeshRenderer::Awake() { RenderRegistry<MeshRenderer>::Add(this); }
void MeshRenderer::OnDestroy() { RenderRegistry<MeshRenderer>::Remove(this); }

Bounds MeshRenderer::bounds() const {
  const MeshData& m = PrimitiveMesh::Get(mesh);
  if (m.positions.empty()) return {transform().position(), {}};
  return TransformBounds(LocalToWorldMatrix(transform()), m.bounds);
}

Bounds MeshRenderer::WorldBounds(WorldMatrixCache& matrices) {
  const WorldMatrixCache::World& world = matrices.Get(transform());
  if (world.version != boundsVersion_ || mesh != boundsMesh_) {
    worldBounds_ = TransformBounds(world.matrix, PrimitiveMesh::Get(mesh).bounds);
    boundsVersion_ = world.version;
    boundsMesh_ = mesh;
  }
  return worldBounds_;
}

}  // namespace velmora
