/*
 * Registers the UI component types by calling TypeOf on each one. The results are dropped, as the
 * calls are made for their effect. KeyboardShortcut and FocusLossPress are registered here too.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/TypeOf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusLossPress.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyboardShortcut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace velmora {

void RegisterUiComponents() {
  TypeOf<Canvas>();
  TypeOf<RectTransform>();
  TypeOf<Image>();
  TypeOf<Text>();
  TypeOf<Button>();
  TypeOf<Toggle>();
  TypeOf<Slider>();
  TypeOf<KeyboardShortcut>();
  TypeOf<FocusLossPress>();
}

}  // namespace velmora
