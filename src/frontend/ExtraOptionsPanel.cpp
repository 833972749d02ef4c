/*
 * Ties five toggles to five store keys, in both directions. Start copies the stored values into
 * the toggles; each public save operation hands its own toggle and key to the shared Save, which
 * writes the value and updates the marker. No option is applied here, only its stored choice
 * changes.
 */
#include "frontend/ExtraOptionsPanel.h"

#include "engine/store/Store.h"
#include "engine/ui/Toggle.h"
#include "save/SaveKeys.h"
#include "save/SavedDataManager.h"

namespace velmora {

namespace {
// Enables the target graphic exactly while the toggle is off. A null toggle, or one without a
// graphic, is passed over.
void ShowOffMarker(Toggle* toggle) {
  if (Graphic* marker = toggle ? toggle->targetGraphic.get() : nullptr) marker->SetEnabled(!toggle->isOn);
}
}  // namespace

void ExtraOptionsPanel::Describe(TypeBuilder<ExtraOptionsPanel>& t) {
  t.Field("invertLookToggle", &ExtraOptionsPanel::invertLookToggle);
  t.Field("reducedEffectsToggle", &ExtraOptionsPanel::reducedEffectsToggle);
  t.Field("largeInterfaceToggle", &ExtraOptionsPanel::largeInterfaceToggle);
  t.Field("captionsToggle", &ExtraOptionsPanel::captionsToggle);
  t.Field("damageMarkerToggle", &ExtraOptionsPanel::damageMarkerToggle);
  t.Operation("SaveInvertLook", &ExtraOptionsPanel::SaveInvertLook);
  t.Operation("SaveReducedEffects", &ExtraOptionsPanel::SaveReducedEffects);
  t.Operation("SaveLargeInterface", &ExtraOptionsPanel::SaveLargeInterface);
  t.Operation("SaveCaptions", &ExtraOptionsPanel::SaveCaptions);
  t.Operation("SaveDamageMarker", &ExtraOptionsPanel::SaveDamageMarker);
}

// The saved values, written silently: showing them saves nothing.
void ExtraOptionsPanel::Start() {
  Store& store = GameStore(gameObject->engine());
  // The list holds pointers to the member references, paired with their keys. A new option needs a
  // pair here as well as its own field, save operation and entries in Describe.
  for (auto [toggle, key] : {std::pair{&invertLookToggle, SaveKeys::InvertLook},
                             std::pair{&reducedEffectsToggle, SaveKeys::ReducedShakeAndFlashes},
                             std::pair{&largeInterfaceToggle, SaveKeys::LargeInterface},
                             std::pair{&captionsToggle, SaveKeys::DangerCaptions},
                             std::pair{&damageMarkerToggle, SaveKeys::DamageDirectionMarker}}) {
    // A toggle that content left unset is skipped, and the others still load.
    if (Toggle* t = toggle->get()) {
      t->isOn = store.LoadBool(key, false);
      // The silent write above does not reach Save, so the marker has to be brought into step
      // here.
      ShowOffMarker(t);
    }
  }
}

// Reads the new value from the toggle itself, so the toggle must already have changed when this
// runs. With no toggle set it returns before touching the store, and the key stays as it was.
void ExtraOptionsPanel::Save(const Ref<Toggle>& toggle, const char* key) {
  if (!toggle) return;
  GameStore(gameObject->engine()).SaveBool(key, toggle->isOn);
  ShowOffMarker(toggle.get());
}

void ExtraOptionsPanel::SaveInvertLook() { Save(invertLookToggle, SaveKeys::InvertLook); }
void ExtraOptionsPanel::SaveReducedEffects() { Save(reducedEffectsToggle, SaveKeys::ReducedShakeAndFlashes); }
void ExtraOptionsPanel::SaveLargeInterface() { Save(largeInterfaceToggle, SaveKeys::LargeInterface); }
void ExtraOptionsPanel::SaveCaptions() { Save(captionsToggle, SaveKeys::DangerCaptions); }
void ExtraOptionsPanel::SaveDamageMarker() { Save(damageMarkerToggle, SaveKeys::DamageDirectionMarker); }

}  // namespace velmora
