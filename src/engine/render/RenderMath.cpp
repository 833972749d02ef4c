#include "engine/render/RenderMath.h"

#include <glm/gtc/matrix_transform.hpp>

namespace velmora {

glm::mat4 LocalMatrix(const Transform& t) {
  // Translation * rotation * scale, written out: the rotation's columns scaled, the position
  // as the last column. The same numbers as the three matrices multiplied (those products
  // only add zeros and multiply by ones), at a fraction of the work.
  glm::mat4 m = glm::mat4_cast(ToGlm(t.localRotation));
  m[0] *= t.localScale.x;
  m[1] *= t.localScale.y;
  m[2] *= t.localScale.z;
  m[3] = glm::vec4(ToGlm(t.localPosition), 1);
  return m;
}

glm::mat4 LocalToWorldMatrix(const Transform& t) {
  glm::mat4 local = LocalMatrix(t);
  return t.parent() ? LocalToWorldMatrix(*t.parent()) * local : local;
}

Bounds TransformBounds(const glm::mat4& m, const Bounds& local) {
  // Centre moves with the matrix; the extents along each world axis are the absolute
  // matrix applied to the local extents.
  // Each row's sum runs from zero over the three columns in order, a column at a time.
  glm::vec3 c = glm::vec3(m * glm::vec4(ToGlm(local.center), 1));
  glm::vec4 out(0);
  out += glm::abs(m[0]) * local.extents.x;
  out += glm::abs(m[1]) * local.extents.y;
  out += glm::abs(m[2]) * local.extents.z;
  return {FromGlm(c), FromGlm(glm::vec3(out))};
}

Frustum FrustumFromMatrix(const glm::mat4& m) {
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  Frustum f;
  for (int i = 0; i < 6; ++i) {
    glm::vec3 n(raw[i]);
    float len = glm::length(n);
    if (len < 1e-12f) len = 1;
    f.planes[static_cast<size_t>(i)] = Plane{FromGlm(n / len), raw[i].w / len};
  }
  return f;
}

}  // namespace velmora
