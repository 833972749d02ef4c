#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeOf.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace velmora {

// Base of the controls (Button, Toggle, Slider): whether they react, and how their target
// graphic is tinted while normal, pressed or disabled. A control that is not interactable
// still takes the pointer (nothing behind it is hit) but ignores it.
class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;                          // tinted to show the state
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool isPointerDown() const { return pointerDown_; }
  bool isPointerInside() const { return pointerInside_; }
  // The tint for the current state.
  Color CurrentTint() const;
  // Brings the visuals that follow the control's public fields up to date (tint; a
  // toggle's graphic; a slider's fill and handle). The canvas painter calls it before drawing.
  virtual void ApplyVisualState();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnDisable() override;

  // The fields every control shares, for the controls' Describe.
  template <class T>
  static void DescribeSelectable(TypeBuilder<T>& t);

 private:
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};

}  // namespace velmora
