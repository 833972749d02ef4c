#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Bounds.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/WorldMatrixCache.h"

namespace velmora {

// Draws one built-in shape with its own material. A model made of parts is a hierarchy of
// objects, each with a MeshRenderer. isVisible tells whether a rendering camera sees it;
// changes reach the object's components as OnBecameVisible / OnBecameInvisible. Only a
// renderer whose object has such a listener is judged; the others keep isVisible as it was.
class MeshRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";
  using SHAPE = PrimitiveMesh::SHAPE;

  SHAPE mesh = SHAPE::cube;  // "cube", "sphere", "capsule", "cylinder", "plane", "quad" or "none"

  // Material: this renderer's own instance, so scripts may change it freely.
  Color color = Color::white();    // multiplies the texture; alpha below 1 blends
  std::string texture;             // sprite resource path ("Env/bricks"); empty for none
  Vector2 textureOffset;           // added to texture coordinates (scrolling)
  Vector2 textureScale{1, 1};      // texture repeats across the mesh
  Color emission = Color::black(); // added after lighting: glows in the dark
  bool unlit = false;              // colour as is, no lights (fog still applies)

  // True from creation until the first frame no rendering camera sees it; then follows
  // what the cameras see at the end of each frame, while its object has a listener.
  bool isVisible = true;

  void Awake() override;
  void OnDestroy() override;

  // World box around the mesh (a zero-size box at the object's position for none).
  Bounds bounds() const;
  // The same box for a mesh other than none, worked out again only when the mesh, the
  // transform's local values or parent, or the parent's world matrix changed since.
  Bounds WorldBounds(WorldMatrixCache& matrices);

  static void Describe(TypeBuilder<MeshRenderer>& t);

 private:
  friend class StaticBatcher;
  uint64_t drawSignature_ = 0;  // what it looked like and where it stood when last drawn
  int steadyFrames_ = 0;        // frames drawn since that last changed
  // What worldBounds_ was made from: the mesh, the parent's world matrix (by version) and
  // this transform's own local values. Checked here rather than through a cache entry of
  // its own, since most renderers are leaves that nothing else asks about.
  bool boundsKnown_ = false;
  SHAPE boundsMesh_ = SHAPE::none;
  const Transform* boundsParent_ = nullptr;
  uint64_t boundsParentVersion_ = 0;
  Vector3 boundsPosition_, boundsScale_;
  Quaternion boundsRotation_;
  Bounds worldBounds_;
  // The last judgement of the visibility pass: what the cameras saw of which box.
  friend class VisibilityTracker;
  uint64_t judgedFrusta_ = 0;  // VisibilityTracker's stamp of the cameras' frusta; 0: never
  Bounds judgedBounds_;
  bool judgedSeen_ = false;
  uint8_t outsidePlane_ = 0;  // of the frustum that last ruled it out: tried first next time
  bool passedOver_ = false;   // the last pass skipped it: its object had no listener
};

}  // namespace velmora
