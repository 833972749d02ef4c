#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"

namespace velmora {

class Transform;

// Turns a per-frame drag into a turn of the player's body about its own vertical axis and a
// tilt of its camera about the camera's own horizontal axis, within limits. A plain data
// class held by the first-person character; its values are set per player object.
class MouseLook {
 public:
  float XSensitivity = 2;            // degrees of body turn per pixel of horizontal drag
  float YSensitivity = 2;            // degrees of camera tilt per pixel of vertical drag
  bool clampVerticalRotation = true; // keep the tilt within MinimumX .. MaximumX
  float MinimumX = -90;              // degrees; negative angles look up
  float MaximumX = 90;               // degrees; positive angles look down
  bool smooth = false;               // ease toward the targets instead of snapping to them
  float smoothTime = 5;              // easing rate, per second
  bool lockCursor = true;            // desktop cursor capture; the drag needs a free cursor, so unused
  Quaternion m_CharacterTargetRot;   // target local rotation of the player body
  Quaternion m_CameraTargetRot;      // target local rotation of the camera
  bool m_cursorIsLocked = true;      // desktop cursor state
  Vector2 LookAxis;                  // this frame's look input in pixels, written by the touch relay

  // Seeds the targets from the current local rotations.
  void Init(Transform& character, Transform& camera);
  // Applies this frame's LookAxis to the targets and the two transforms.
  void LookRotation(Transform& character, Transform& camera);
  // Limits a rotation about x to MinimumX .. MaximumX degrees. The result is not
  // renormalised (its w is 1); whoever writes it to a transform normalises it.
  Quaternion ClampRotationAroundXAxis(Quaternion q) const;
};

// Content writes the designer values as an object: "m_MouseLook": { "XSensitivity": 3, ... }.
template <>
struct FieldTraits<MouseLook> {
  static void Read(const json& j, MouseLook& out, LoadContext& ctx);
};

}  // namespace velmora
