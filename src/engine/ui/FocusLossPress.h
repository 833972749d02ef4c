#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

class Button;

// Presses its button when the window loses focus or is minimised, where a tap on the button
// could press it: on the level's pause button, a player who switches away comes back to the
// pause panel, while an end panel or an advert over the button keeps the game as it is.
class FocusLossPress : public Component {
 public:
  static constexpr const char* kTypeName = "FocusLossPress";

  Ref<Button> button;  // the button on this object unless wired to another

  void Awake() override;
  void Update() override;

  static void Describe(TypeBuilder<FocusLossPress>& t);
};

}  // namespace velmora
