/*
 * Shows one arrow for the latest hit. Report turns the pivot towards the source, shows it and
 * stamps the time; Update fades the arrow from that stamp and hides the pivot when the time is up.
 * A new hit during the fade turns the arrow again and restarts it.
 */
#include "frontend/DamageDirectionMarker.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "save/SaveKeys.h"
#include "save/SavedDataManager.h"

namespace velmora {

void DamageDirectionMarker::Describe(TypeBuilder<DamageDirectionMarker>& t) {
  t.Field("pivot", &DamageDirectionMarker::pivot);
  t.Field("arrow", &DamageDirectionMarker::arrow);
}

void DamageDirectionMarker::Start() {
  enabledByPlayer = GameStore(gameObject->engine()).LoadBool(SaveKeys::DamageDirectionMarker, false);
  if (pivot) pivot->gameObject->SetActive(false);
}

void DamageDirectionMarker::Update() {
  if (!pivot || !pivot->gameObject->activeSelf()) return;
  // Unscaled time, so the fade does not depend on the game's time scale.
  float age = static_cast<float>(gameObject->engine().time.unscaledTime) - shownAt_;
  if (age >= kShowSeconds) {
    pivot->gameObject->SetActive(false);
    return;
  }
  // Halfway, at 0.75 of 1.5 seconds, alpha is 0.5.
  if (arrow) arrow->color.a = 1 - age / kShowSeconds;
}

float DamageDirectionMarker::TurnFor(Vector3 eye, Vector3 forward, Vector3 from) {
  float fx = forward.x, fz = forward.z, dx = from.x - eye.x, dz = from.z - eye.z;
  // Cross and dot product on the ground plane, with height ignored. Looking along +z at a source
  // at -x gives atan2(1, 0), which is 90 degrees, to the left.
  return std::atan2(fx * dz - fz * dx, fx * dx + fz * dz) * 180.0f / 3.14159265f;
}

void DamageDirectionMarker::Report(Engine& e, Vector3 from) {
  DamageDirectionMarker* marker = e.FindObjectOfType<DamageDirectionMarker>();
  Camera* eye = Camera::main();
  // Without a marker, the option, a pivot or a main camera the hit goes unmarked.
  if (!marker || !marker->enabledByPlayer || !marker->pivot || !eye) return;
  Transform& view = eye->transform();
  marker->pivot->gameObject->transform.localRotation = Quaternion::Euler(0, 0, TurnFor(view.position(), view.forward(), from));
  marker->pivot->gameObject->SetActive(true);
  if (marker->arrow) marker->arrow->color.a = 1;
  marker->shownAt_ = static_cast<float>(e.time.unscaledTime);
}

}  // namespace velmora
