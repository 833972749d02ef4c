#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

class Button;

// A padlock over a button: its image shows exactly while the button cannot be pressed, so
// a locked level reads as locked and not merely dim.
class LockMarker : public Component {
 public:
  static constexpr const char* kTypeName = "LockMarker";

  Ref<Button> button;  // the button it marks

  // On showing (a panel opened) and after each frame's changes to the button.
  void OnEnable() override;
  void LateUpdate() override;

  static void Describe(TypeBuilder<LockMarker>& t);
};

}  // namespace velmora
