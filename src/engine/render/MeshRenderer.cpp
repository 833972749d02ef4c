/*
 * Registers mesh renderers for their lifetime, names their content fields and works out their
 * world boxes. bounds() walks up the parents on each call and keeps nothing. WorldBounds() takes
 * the parent's matrix from the cache it is given and stores the box with the inputs it came from,
 * so an unmoved renderer pays only for comparisons.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/FieldTraits.h"
#include "engine/math/SameBits.h"
#include "engine/render/RenderFields.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderRegistry.h"

namespace velmora {

template <>
struct EnumNames<PrimitiveMesh::SHAPE> {
  // Indexed by the enum's value, so the order must follow SHAPE, as must the list in
  // PrimitiveMesh::Name.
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
  const Transform& t = transform();
  const Transform* parent = t.parent();
  const WorldMatrixCache::World* above = parent ? &matrices.Get(*parent) : nullptr;
  const uint64_t aboveVersion = above ? above->version : 0;
  // The version stands for a move anywhere above this object. The parent pointer is compared too,
  // because two parents can have equal version numbers.
  if (!boundsKnown_ || mesh != boundsMesh_ || parent != boundsParent_ || aboveVersion != boundsParentVersion_ ||
      !SameBits(t.localPosition, boundsPosition_) || !SameBits(t.localRotation, boundsRotation_) ||
      !SameBits(t.localScale, boundsScale_)) {
    // The same product, in the same order, as WorldMatrixCache and the walk up the parents.
    const glm::mat4 local = LocalMatrix(t);
    worldBounds_ = TransformBounds(above ? above->matrix * local : local, PrimitiveMesh::Get(mesh).bounds);
    // Every input compared above has to be stored here; one left out would force a rebuild on each
    // call or leave a stale box.
    boundsKnown_ = true;
    boundsMesh_ = mesh;
    boundsParent_ = parent;
    boundsParentVersion_ = aboveVersion;
    boundsPosition_ = t.localPosition;
    boundsRotation_ = t.localRotation;
    boundsScale_ = t.localScale;
  }
  return worldBounds_;
}

}  // namespace velmora
