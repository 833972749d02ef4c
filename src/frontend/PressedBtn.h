#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeOf.h"

namespace velmora {

class Transform;

// Swells a button's icon (its first child) while the pointer presses or hovers it, and
// brings it back when the pointer leaves.
class PressedBtn : public Component {
 public:
  static constexpr const char* kTypeName = "PressedBtn";

  void Start() override;

  void OnPressed();  // icon to 1.2 times its size
  void OnClick();    // icon back to its own size

  // Down and enter swell, exit restores; a click itself does nothing.
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

  static void Describe(TypeBuilder<PressedBtn>& t);

 private:
  Ref<Transform> myIcon;  // the first child, if the button has one
};

}  // namespace velmora
