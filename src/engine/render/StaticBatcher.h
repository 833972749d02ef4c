#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Bounds.h"
#include "engine/render/WorldMatrixCache.h"

namespace velmora {

class MeshRenderer;

// Scenery that stands still, merged into few draw calls. An opaque renderer whose world
// matrix, shape and material have not changed for STEADY_FRAMES frames joins the batch of
// its place (a CELL_SIZE cube of the world, by its box's centre) and its texture, emission
// and lighting: its triangles, in world space with its colour and texture placement in the
// vertices, are drawn with the rest of the batch in one call. Anything that moves or changes
// leaves its batch in that frame (the batch is made again without it) and is drawn on its
// own; a software renderer pays for every draw call, a GPU barely notices the difference.
class StaticBatcher {
 public:
  static constexpr int STEADY_FRAMES = 3;
  static constexpr float CELL_SIZE = 8;
  static constexpr int VERTEX_FLOATS = 12;  // position 3, normal 3, uv 2, colour 4

  struct Batch {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::string texture;
    Color emission;
    bool unlit = false;
    Bounds bounds;
    uint64_t membersHash = 0;  // of what the buffers were made from
  };

  StaticBatcher() = default;
  ~StaticBatcher();
  StaticBatcher(const StaticBatcher&) = delete;

  // Sorts one frame's opaque renderers (blended ones are the caller's) into the batches and
  // `loose`, the ones drawn on their own, and brings the batches' buffers up to date.
  void Update(const std::vector<const MeshRenderer*>& opaque, WorldMatrixCache& matrices,
              std::vector<const MeshRenderer*>& loose);
  // The batches with something in them.
  std::vector<const Batch*> batches() const;

 private:
  // cell x, y, z, texture, emission, unlit
  using Key = std::tuple<int, int, int, std::string, uint32_t, uint32_t, uint32_t, bool>;
  struct Entry {
    Batch batch;
    std::vector<const MeshRenderer*> members;  // this frame's, in the renderers' order
  };
  void Rebuild(Entry& entry, WorldMatrixCache& matrices);
  static void Free(Batch& b);

  std::map<Key, Entry> entries_;
  std::vector<float> vertices_;   // scratch for a rebuild
  std::vector<uint32_t> indices_;
};

}  // namespace velmora
