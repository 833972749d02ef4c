/*
 * Accumulates drag into two target rotations, one for the body and one for the camera, and writes
 * them to the transforms each time the look is applied. The targets persist between calls, so Init
 * has to run before the first LookRotation and again after other code turns either transform;
 * otherwise the next call pulls the view back to the old targets. The second half reads the look
 * settings from JSON.
 */
#include "player/MouseLook.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace velmora {

void MouseLook::Init(Transform& character, Transform& camera) {
  m_CharacterTargetRot = character.localRotation;
  m_CameraTargetRot = camera.localRotation;
}

void MouseLook::LookRotation(Transform& character, Transform& camera) {
  // Pixels, not pixels per second: the turn follows the finger whatever the frame rate.
  float yRot = LookAxis.x * XSensitivity;
  float xRot = LookAxis.y * YSensitivity;
  // A turn that is not a number would poison the view for good; such a drag is refused.
  if (!std::isfinite(yRot) || !std::isfinite(xRot)) return;

  // Multiplying on the right applies the turn about the rotation's own axis, on top of what has
  // been accumulated.
  m_CharacterTargetRot = m_CharacterTargetRot * Quaternion::Euler(0, yRot, 0);
  // The minus makes a positive LookAxis.y look up, since negative angles are upward.
  m_CameraTargetRot = m_CameraTargetRot * Quaternion::Euler(-xRot, 0, 0);

  if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);

  // The clamped target keeps w = 1 and so is not a unit rotation; transforms only take unit ones.
  if (smooth) {
    // The share of the remaining way covered this frame: a smoothTime of 5 at 0.02 s gives 0.1.
    float t = smoothTime * character.gameObject->engine().time.deltaTime;
    character.localRotation = Quaternion::Slerp(character.localRotation, m_CharacterTargetRot.normalized(), t);
    camera.localRotation = Quaternion::Slerp(camera.localRotation, m_CameraTargetRot.normalized(), t);
  } else {
    character.localRotation = m_CharacterTargetRot.normalized();
    camera.localRotation = m_CameraTargetRot.normalized();
  }
}

Quaternion MouseLook::ClampRotationAroundXAxis(Quaternion q) const {
  // With w divided out, x is the tangent of half the tilt: at 60 degrees it is tan 30, about
  // 0.577, and the arctangent doubled gives 60 again.
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1.0f;

  float angleX = 2.0f * Mathf::Rad2Deg * std::atan(q.x);
  angleX = Mathf::Clamp(angleX, MinimumX, MaximumX);
  q.x = std::tan(0.5f * Mathf::Deg2Rad * angleX);
  return q;
}

void FieldTraits<MouseLook>::Read(const json& j, MouseLook& out, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail(std::string("expected an object of look settings, got ") + JsonKindName(j));
  // Keys missing from the object leave the values already in out; an unknown key is reported, so a
  // misspelt setting does not pass silently.
  for (auto it = j.begin(); it != j.end(); ++it) {
    auto scope = ctx.PushKey(it.key());
    const std::string& k = it.key();
    if (k == "XSensitivity") ReadField(*it, out.XSensitivity, ctx);
    else if (k == "YSensitivity") ReadField(*it, out.YSensitivity, ctx);
    else if (k == "clampVerticalRotation") ReadField(*it, out.clampVerticalRotation, ctx);
    else if (k == "MinimumX") ReadField(*it, out.MinimumX, ctx);
    else if (k == "MaximumX") ReadField(*it, out.MaximumX, ctx);
    else if (k == "smooth") ReadField(*it, out.smooth, ctx);
    else if (k == "smoothTime") ReadField(*it, out.smoothTime, ctx);
    else if (k == "lockCursor") ReadField(*it, out.lockCursor, ctx);
    else
      ctx.Fail("unknown look setting \"" + k +
               "\" (known: XSensitivity, YSensitivity, clampVerticalRotation, MinimumX, MaximumX, smooth, "
               "smoothTime, lockCursor)");
  }
}

}  // namespace velmora
