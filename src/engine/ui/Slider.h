#pragma once
#include "engine/ui/Binding.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace velmora {

// A value between minValue and maxValue, set by pressing on the slider and dragging along
// it. Each change made by the pointer or by SetValue runs onValueChanged with the new value;
// writing value directly does not. The fill stretches from the start to the value, the
// handle sits at the value.
class Slider : public Selectable, public DragHandler {
 public:
  static constexpr const char* kTypeName = "Slider";
  enum class DIRECTION : int32_t { leftToRight, rightToLeft, bottomToTop, topToBottom };

  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;                  // values snap to integers
  DIRECTION direction = DIRECTION::leftToRight;
  Ref<RectTransform> fillRect;                // anchored from the start to the value
  Ref<RectTransform> handleRect;              // anchored at the value
  Binding onValueChanged{ArgKind::Float};     // receives the new value

  // The value as a fraction 0..1 of the range.
  float normalizedValue() const;
  // Clamps (and rounds with wholeNumbers); runs onValueChanged when the value changed.
  void SetValue(float v);
  void SetNormalizedValue(float t);
  void ApplyVisualState() override;

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

  static void Describe(TypeBuilder<Slider>& t);

 private:
  float Constrained(float v) const;
  void SetFromPointer(Vector2 screenPoint);
};

}  // namespace velmora
