/*
 * Keeps cameras findable while they exist and converts points between world, viewport and screen
 * space. Viewport x and y run from 0 to 1 across the view, and z carries the distance along the
 * camera's forward axis through each conversion. The screen conversions only scale by the pixel
 * size and hand the rest to the viewport ones, so the perspective maths sits in one pair of
 * inverse methods. Rays and the cached frustum build on the same pose, field of view and clip
 * planes.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FieldTraits.h"
#include "engine/math/SameBits.h"
#include "engine/render/CameraMatrices.h"
#include "engine/render/RenderFields.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

namespace velmora {

template <>
struct EnumNames<Camera::CLEAR_FLAGS> {
  static constexpr std::array<const char*, 3> names{"skybox", "solidColor", "depthOnly"};
};

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("clearColor", &Camera::clearColor);
  AddEnabledField(t);
}

void Camera::Awake() { RenderRegistry<Camera>::Add(this); }
void Camera::OnDestroy() { RenderRegistry<Camera>::Remove(this); }

// The first camera tagged MainCamera in registry order wins; without one the first active camera
// stands in, and null means no engine or no active camera.
Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  auto cams = RenderRegistry<Camera>::Active(Engine::Current());
  for (Camera* c : cams)
    if (c->gameObject->CompareTag("MainCamera")) return c;
  return cams.empty() ? nullptr : cams.front();
}

std::vector<Camera*> Camera::RenderingCameras() {
  if (!Engine::HasCurrent()) return {};
  auto cams = RenderRegistry<Camera>::Active(Engine::Current());
  // Lower depth comes first; the stable sort keeps registry order among equal depths.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cams;
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }
// At least 1, so a zero-sized screen cannot make aspect() or the conversions divide by zero.
int Camera::pixelWidth() const { return std::max(Screen::width, 1); }
int Camera::pixelHeight() const { return std::max(Screen::height, 1); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = transform();
  Vector3 v = Quaternion::Inverse(t.rotation()) * (world - t.position());
  float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // A point in the camera's plane has no projection; keep it finite, far off-screen.
  float z = std::fabs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
  // With a 90 degree field of view and aspect 2, v = (5, 0, 10) gives nx = 5 / (10 * 1 * 2) =
  // 0.25, so viewport x is 0.625.
  float nx = v.x / (z * tanHalf * aspect());
  float ny = v.y / (z * tanHalf);
  // Returns the true depth, not the nudged one. Behind the camera z is negative and x and y come
  // out mirrored, so check z before using them.
  return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Transform& t = transform();
  float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // At depth 0 every viewport point collapses onto the camera's position.
  float d = viewport.z;
  Vector3 v{(viewport.x * 2 - 1) * d * tanHalf * aspect(), (viewport.y * 2 - 1) * d * tanHalf, d};
  return t.position() + t.rotation() * v;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1});
  // Off-centre the two points lie more than one unit apart, hence the normalising.
  return {nearPoint, (farPoint - nearPoint).normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Frustum Camera::CalculateFrustum() const {
  const Transform& t = transform();
  const FrustumInputs in{t.position(), t.rotation(), fieldOfView, nearClipPlane, farClipPlane, pixelWidth(), pixelHeight()};
  // Anything else ProjectionMatrix comes to read from the camera must join FrustumInputs, or a
  // stale frustum is returned.
  if (!frustumKnown_ || !SameBits(in, frustumInputs_)) {
    frustum_ = FrustumFromMatrix(ProjectionMatrix(*this) * ViewMatrix(in.position, in.rotation));
    frustumInputs_ = in;
    frustumKnown_ = true;
  }
  return frustum_;
}

}  // namespace velmora
