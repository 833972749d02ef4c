/*
 * Latches the held state between two pointer events, ignoring which pointer raised them.
 */
#include "player/FixedButton.h"

namespace velmora {

void FixedButton::OnPointerDown(const PointerEventData&) { Pressed = true; }
void FixedButton::OnPointerUp(const PointerEventData&) { Pressed = false; }

}  // namespace velmora
