#pragma once
// glm bridges for the renderer and the camera maths; not for game code.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/render/Frustum.h"

namespace velmora {

inline glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
inline glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline Vector3 FromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }

// Translation * rotation * scale of the transform alone, relative to its parent.
glm::mat4 LocalMatrix(const Transform& t);
// Translation * rotation * scale of each transform from the root down: the full matrix,
// shear included, where Transform's lossyScale is only an approximation.
glm::mat4 LocalToWorldMatrix(const Transform& t);
// The world box around a local box carried by `m`.
Bounds TransformBounds(const glm::mat4& m, const Bounds& local);
// Planes of what a view-projection matrix (OpenGL clip conventions) keeps, normals inward.
Frustum FrustumFromMatrix(const glm::mat4& viewProjection);

}  // namespace velmora
