/*
 * Merges opaque renderers that have stopped changing into shared vertex and index buffers, so that
 * many objects can be drawn together. Update runs on the frame's opaque list: it hands recently
 * changed renderers back as loose, groups the rest by cell, texture, emission and unlit flag, and
 * calls Rebuild for a group whose members changed. Rebuild bakes world positions and colours into
 * the vertices; batches() then lists what there is to draw. Updating and destroying both need the
 * GL context to be current.
 */
#include "engine/render/StaticBatcher.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

namespace velmora {

namespace {

// Comparing bit patterns makes floats exact as key parts; 0 and -0 count as different.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

struct Hash {
  uint64_t h = 0xcbf29ce484222325ull;
  // Multiplying carries changes only toward the high bits; the shifted term brings some of them
  // back down.
  void Add(uint64_t v) { h = (h ^ v) * 0x100000001b3ull + (h >> 29); }
  void Add(float f) { Add(static_cast<uint64_t>(Bits(f))); }
  void Add(Color c) {
    for (float f : {c.r, c.g, c.b, c.a}) Add(f);
  }
};

// Everything that decides a renderer's triangles in a batch.
uint64_t Signature(const MeshRenderer& r, uint64_t matrixVersion) {
  // Anything Rebuild reads from a renderer must be hashed here, or a change to it would leave old
  // triangles in the batch.
  Hash h;
  h.Add(matrixVersion);
  h.Add(static_cast<uint64_t>(r.mesh));
  h.Add(r.color);
  h.Add(static_cast<uint64_t>(std::hash<std::string>{}(r.texture)));
  for (float f : {r.textureScale.x, r.textureScale.y, r.textureOffset.x, r.textureOffset.y}) h.Add(f);
  h.Add(r.emission);
  h.Add(static_cast<uint64_t>(r.unlit));
  return h.h;
}

// floor rather than a plain cast, which rounds toward zero and would make the cell around 0 twice
// as wide: just below 0 gives -1, just above gives 0.
int Cell(float v) { return static_cast<int>(std::floor(v / StaticBatcher::CELL_SIZE)); }

}  // namespace

StaticBatcher::~StaticBatcher() {
  for (auto& [key, entry] : entries_) Free(entry.batch);
}

void StaticBatcher::Free(Batch& b) {
  if (b.vao) glDeleteVertexArrays(1, &b.vao);
  if (b.vbo) glDeleteBuffers(1, &b.vbo);
  if (b.ibo) glDeleteBuffers(1, &b.ibo);
  b.vao = b.vbo = b.ibo = 0;
  b.indexCount = 0;
}

void StaticBatcher::Update(const std::vector<const MeshRenderer*>& opaque, WorldMatrixCache& matrices,
                           std::vector<const MeshRenderer*>& loose) {
  loose.clear();
  // Entries stay while their lists are refilled, so an unchanged group keeps its buffers. Those
  // still empty afterwards are freed below.
  for (auto& [key, entry] : entries_) entry.members.clear();
  for (const MeshRenderer* cr : opaque) {
    auto* r = const_cast<MeshRenderer*>(cr);  // its own drawing bookkeeping only
    const uint64_t signature = Signature(*r, matrices.Get(r->transform()).version);
    // A change restarts the count and sends the renderer back to loose drawing, so a moving object
    // does not force a rebuild each frame. If STEADY_FRAMES were 3, it would be batched on the
    // third unchanged update after the change.
    if (signature != r->drawSignature_) {
      r->drawSignature_ = signature;
      r->steadyFrames_ = 0;
    } else if (r->steadyFrames_ < STEADY_FRAMES) {
      ++r->steadyFrames_;
    }
    if (r->steadyFrames_ < STEADY_FRAMES) {
      loose.push_back(r);
      continue;
    }
    const Vector3 c = r->WorldBounds(matrices).center;
    Key key{Cell(c.x), Cell(c.y), Cell(c.z), r->texture, Bits(r->emission.r), Bits(r->emission.g),
            Bits(r->emission.b), r->unlit};
    entries_[key].members.push_back(r);
  }
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& entry = it->second;
    if (entry.members.empty()) {
      Free(entry.batch);
      it = entries_.erase(it);
      continue;
    }
    // Covers addresses, signatures and their order, so a member joining, leaving or changing
    // alters it. The vao test makes a new entry build whatever its hash.
    Hash h;
    for (const MeshRenderer* r : entry.members) {
      h.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(r)));
      h.Add(r->drawSignature_);
    }
    if (h.h != entry.batch.membersHash || !entry.batch.vao) {
      entry.batch.membersHash = h.h;
      const Key& key = it->first;
      entry.batch.texture = std::get<3>(key);
      entry.batch.emission = entry.members.front()->emission;
      entry.batch.unlit = std::get<7>(key);
      Rebuild(entry, matrices);
    }
    ++it;
  }
}

void StaticBatcher::Rebuild(Entry& entry, WorldMatrixCache& matrices) {
  vertices_.clear();
  indices_.clear();
  Batch& b = entry.batch;
  bool first = true;
  for (const MeshRenderer* r : entry.members) {
    const MeshData& mesh = PrimitiveMesh::Get(r->mesh);
    const glm::mat4 model = matrices.Get(r->transform()).matrix;
    const glm::mat3 linear(model);
    // The inverse transpose keeps normals square to their surface under uneven scale. Their length
    // may change; the mesh shader normalises them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirrored object's triangles turn over: wound the other way, they face as the rest.
    const bool mirrored = glm::determinant(linear) < 0;
    // Mesh indices count from 0, so each member's are shifted past the vertices already there:
    // after one of 24 vertices, index 2 becomes 26.
    const auto base = static_cast<uint32_t>(vertices_.size() / VERTEX_FLOATS);
    const Color c = r->color;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
      const glm::vec3 p = glm::vec3(model * glm::vec4(ToGlm(mesh.positions[i]), 1));
      const glm::vec3 n = normalMatrix * ToGlm(mesh.normals[i]);
      const Vector2 uv = mesh.uvs[i];
      vertices_.insert(vertices_.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x * r->textureScale.x + r->textureOffset.x,
                                         uv.y * r->textureScale.y + r->textureOffset.y, c.r, c.g, c.b, c.a});
    }
    // Adding to i avoids subtracting from an unsigned size, which would wrap on an empty mesh.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      if (mirrored) indices_.insert(indices_.end(), {base + mesh.indices[i], base + mesh.indices[i + 2], base + mesh.indices[i + 1]});
      else indices_.insert(indices_.end(), {base + mesh.indices[i], base + mesh.indices[i + 1], base + mesh.indices[i + 2]});
    }
    const Bounds box = TransformBounds(model, mesh.bounds);
    // The first box replaces the old bounds; growing them instead would keep room for members that
    // have left.
    if (first) b.bounds = box;
    else {
      b.bounds.Encapsulate(box.min());
      b.bounds.Encapsulate(box.max());
    }
    first = false;
  }
  if (!b.vao) {
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    const GLsizei stride = VERTEX_FLOATS * sizeof(float);
    // Position, normal, uv and colour, at float offsets 0, 3, 6 and 8, matching the mesh shader's
    // locations 0 to 3.
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
      offset += static_cast<size_t>(sizes[a]);
    }
  } else {
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so the
    // vertex buffer alone is bound again.
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
               GL_STATIC_DRAW);
  // Unbound so that a later index buffer binding cannot alter this vertex array.
  glBindVertexArray(0);
  b.indexCount = static_cast<GLsizei>(indices_.size());
}

// The pointers lead into entries_, so take a fresh list after an Update, which may erase entries.
std::vector<const StaticBatcher::Batch*> StaticBatcher::batches() const {
  std::vector<const Batch*> out;
  for (const auto& [key, entry] : entries_)
    if (entry.batch.indexCount > 0) out.push_back(&entry.batch);
  return out;
}

}  // namespace velmora
