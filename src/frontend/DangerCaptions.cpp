/*
 * Shows a short text naming a danger and its side. Raise finds the captions object and checks the
 * option, Show builds the text from the camera's view through SideOf and Words, and Update hides
 * it once hideAt_ has passed. There is one label, so a newer warning replaces the old text and
 * restarts the time.
 */
#include "frontend/DangerCaptions.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "frontend/DamageDirectionMarker.h"
#include "save/SaveKeys.h"
#include "save/SavedDataManager.h"

namespace velmora {

void DangerCaptions::Describe(TypeBuilder<DangerCaptions>& t) {
  t.Field("caption", &DangerCaptions::caption);
  t.Field("label", &DangerCaptions::label);
}

void DangerCaptions::Start() {
  // Off unless the save says otherwise. Start reads the option once.
  enabledByPlayer = GameStore(gameObject->engine()).LoadBool(SaveKeys::DangerCaptions, false);
  if (caption) caption->SetActive(false);
}

void DangerCaptions::Update() {
  // Real time, so a caption raised just before a pause is still there after it, not frozen on.
  if (caption && caption->activeSelf() && gameObject->engine().time.unscaledTime >= hideAt_) caption->SetActive(false);
}

void DangerCaptions::Raise(Engine& e, WARNING warning, Vector3 from) {
  // Does nothing when there is no captions object or the option is off, so callers need not check
  // either.
  if (DangerCaptions* captions = e.FindObjectOfType<DangerCaptions>(); captions && captions->enabledByPlayer)
    captions->Show(warning, from);
}

DangerCaptions::SIDE DangerCaptions::SideOf(Vector3 eye, Vector3 forward, Vector3 from) {
  float angle = DamageDirectionMarker::TurnFor(eye, forward, from);  // + to the left
  // The front sector is 70 degrees wide and the rear one 90, edges included, leaving 100 for each
  // side. An angle of 35 is ahead, 36 is left, -90 is right and 135 is behind.
  if (std::fabs(angle) <= 35) return SIDE::ahead;
  if (std::fabs(angle) >= 135) return SIDE::behind;
  return angle > 0 ? SIDE::left : SIDE::right;
}

std::string DangerCaptions::Words(Engine& e, WARNING warning, SIDE side) {
  // Looked up for each caption, so the words follow the stored language at that moment.
  bool spanish = StoredLanguage(e) == SavedDataManager::LANGUAGE::spanish;
  const char* what = "";
  switch (warning) {
    case WARNING::enemy_awake: what = spanish ? "ENEMIGO DESPIERTO" : "ENEMY AWAKE"; break;
    case WARNING::robot_firing: what = spanish ? "ROBOT DISPARANDO" : "ROBOT FIRING"; break;
    case WARNING::capsule_landing: what = spanish ? "CÁPSULA ATERRIZANDO" : "CAPSULE LANDING"; break;
  }
  // Only the sides carry arrows, placed at the end they point to: a robot firing on the left reads
  // "<< ROBOT FIRING - LEFT" in English.
  switch (side) {
    case SIDE::left: return std::string("<< ") + what + (spanish ? " - IZQUIERDA" : " - LEFT");
    case SIDE::right: return std::string(what) + (spanish ? " - DERECHA >>" : " - RIGHT >>");
    case SIDE::ahead: return std::string(what) + (spanish ? " - DELANTE" : " - AHEAD");
    case SIDE::behind: return std::string(what) + (spanish ? " - DETRÁS" : " - BEHIND");
  }
  // Reached only for a side outside the four cases.
  return what;
}

void DangerCaptions::Show(WARNING warning, Vector3 from) {
  Engine& e = gameObject->engine();
  Camera* eye = Camera::main();
  // The side is relative to the main camera, so without one there is no caption.
  if (!caption || !label || !eye) return;
  Transform& view = eye->transform();
  label->text = Words(e, warning, SideOf(view.position(), view.forward(), from));
  caption->SetActive(true);
  // Same unscaled clock that Update compares with.
  hideAt_ = static_cast<float>(e.time.unscaledTime) + kShowSeconds;
}

}  // namespace velmora
