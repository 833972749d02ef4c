/*
 * Sets the padlock image's enabled state to the opposite of the button's interactable flag.
 */
#include "frontend/LockMarker.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace velmora {

void LockMarker::Describe(TypeBuilder<LockMarker>& t) { t.Field("button", &LockMarker::button); }

// Runs the check at once, so a padlock just shown does not wait for the late update.
void LockMarker::OnEnable() { LateUpdate(); }

void LockMarker::LateUpdate() {
  Image* padlock = GetComponent<Image>();
  if (!padlock || !button) return;
  bool locked = !button->interactable;
  if (padlock->enabled() != locked) padlock->SetEnabled(locked);
}

}  // namespace velmora
