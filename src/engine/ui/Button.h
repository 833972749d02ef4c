#pragma once
#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"

namespace velmora {

// Clicks when a pointer is released over the same button that it pressed; a release
// elsewhere, or a button that is not interactable, does nothing.
class Button : public Selectable {
 public:
  static constexpr const char* kTypeName = "Button";

  Binding onClick;  // the operations a click runs, no argument of its own

  void OnPointerClick(const PointerEventData& e) override;
  // What a click does, for code (the bot, tests): nothing unless interactable.
  void Press();

  static void Describe(TypeBuilder<Button>& t);
};

}  // namespace velmora
