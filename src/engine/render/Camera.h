#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/render/Frustum.h"

namespace velmora {

// A view into the world from its object's position along its forward axis, drawn over the
// whole screen. Cameras that render (enabled, on active objects) draw in order of depth,
// lowest first, so a higher one (a scripted sequence's camera) covers a lower one.
// Screen points are pixels from the bottom-left corner; viewport points run 0..1 across the
// screen; the third coordinate of both is the distance in world units along the camera's
// forward axis.
class Camera : public Component {
 public:
  static constexpr const char* kTypeName = "Camera";
  enum class CLEAR_FLAGS : int32_t { skybox, solidColor, depthOnly };

  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.1f;  // world units
  float farClipPlane = 200;    // world units
  float depth = 0;             // drawing order among cameras; higher draws later, on top
  CLEAR_FLAGS clearFlags = CLEAR_FLAGS::skybox;  // skybox: the scene's sky colour
  Color clearColor{0.19f, 0.3f, 0.47f, 1};       // used with solidColor

  void Awake() override;
  void OnDestroy() override;

  // The enabled camera on an active object tagged "MainCamera", else the first enabled
  // camera on an active object; null when there is none.
  static Camera* main();
  // The cameras that render this frame, lowest depth first (equal depths in waking order).
  static std::vector<Camera*> RenderingCameras();

  float aspect() const;  // screen width / height
  int pixelWidth() const;
  int pixelHeight() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // A ray from the near plane through the point, direction of unit length.
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;
  // What this camera sees, for visibility tests.
  Frustum CalculateFrustum() const;

  static void Describe(TypeBuilder<Camera>& t);

 private:
  // What the last frustum was made from. A camera that stands still (a stop, a paused ride)
  // is asked for the same planes frame after frame; while all of this is bit for bit the
  // same, they are the ones worked out before.
  struct FrustumInputs {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView, nearClipPlane, farClipPlane;
    int32_t width, height;
  };
  mutable bool frustumKnown_ = false;
  mutable FrustumInputs frustumInputs_{};
  mutable Frustum frustum_;
};

}  // namespace velmora
