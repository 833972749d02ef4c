#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

class Toggle;

// The menu's extra options page, reached from the options panel: invert the vertical look,
// reduce camera shake and screen flashes, a larger crosshair and interface, captions for the
// sounds that warn of danger, and a marker of where a hit came from. Each toggle is
// saved under its own key the moment it changes; a key the player never touched stays absent,
// and absent reads as off, so the game plays exactly as it does without the page.
class ExtraOptionsPanel : public Component {
 public:
  static constexpr const char* kTypeName = "ExtraOptionsPanel";

  // The toggles' target graphics are their "off" markers, as on the options panel.
  Ref<Toggle> invertLookToggle, reducedEffectsToggle, largeInterfaceToggle, captionsToggle, damageMarkerToggle;

  void Start() override;
  void SaveInvertLook();
  void SaveReducedEffects();
  void SaveLargeInterface();
  void SaveCaptions();
  void SaveDamageMarker();

  static void Describe(TypeBuilder<ExtraOptionsPanel>& t);

 private:
  void Save(const Ref<Toggle>& toggle, const char* key);
};

}  // namespace velmora
