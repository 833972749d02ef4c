/*
 * Recomputes the gun's side offset on each LateUpdate from the parent camera's current view,
 * starting from the position saved in Awake so that cuts never build up.
 */
#include "player/WeaponFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FieldTraits.h"
#include "engine/render/Camera.h"

namespace velmora {

void WeaponFraming::Describe(TypeBuilder<WeaponFraming>& t) {
  t.Field("maxSideFraction", &WeaponFraming::maxSideFraction);
}

void WeaponFraming::Awake() { restPosition = transform().localPosition; }

void WeaponFraming::LateUpdate() {
  Transform* parent = transform().parent();
  Camera* cam = parent ? parent->gameObject->GetComponent<Camera>() : nullptr;
  if (!cam) return;
  // With a 60 degree view and depth 0.5 this is 0.5 * tan(30°) = 0.289; aspect 0.5 and fraction
  // 0.42 then give a reach of 0.061.
  const float halfHeight = restPosition.z * std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f);
  const float reach = maxSideFraction * halfHeight * cam->aspect();
  Vector3 at = restPosition;
  at.x = std::clamp(restPosition.x, -reach, reach);
  transform().localPosition = at;
}

}  // namespace velmora
