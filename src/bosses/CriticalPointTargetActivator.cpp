/*
 * Reacts to being enabled by switching on each direct child, which undoes CriticalPoint's hiding.
 */
#include "bosses/CriticalPointTargetActivator.h"

namespace velmora {

void CriticalPointTargetActivator::OnEnable() { ActivateChildPoints(); }

void CriticalPointTargetActivator::ActivateChildPoints() {
  for (Transform* point : transform().children()) point->gameObject->SetActive(true);
}

}  // namespace velmora
