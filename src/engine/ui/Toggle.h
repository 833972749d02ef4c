#pragma once
#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"

namespace velmora {

// A switch: a click flips isOn and runs onValueChanged with the new value. Its graphic
// (a check mark) shows exactly while isOn. Writing isOn directly changes the state without
// running the binding, as a screen that shows a saved setting needs.
class Toggle : public Selectable {
 public:
  static constexpr const char* kTypeName = "Toggle";

  bool isOn = true;
  Ref<Graphic> graphic;                     // shown while on
  Binding onValueChanged{ArgKind::Bool};    // receives the new isOn

  void OnPointerClick(const PointerEventData& e) override;
  // Sets the state and, when it changed, runs onValueChanged.
  void SetIsOn(bool on);
  void ApplyVisualState() override;

  static void Describe(TypeBuilder<Toggle>& t);
};

}  // namespace velmora
