#include "level/DoorBehaviour.h"

#include "engine/physics/Collider.h"

namespace velmora {

void DoorBehaviour::Describe(TypeBuilder<DoorBehaviour>& t) {
  DescribeOpening(t);
  t.Field("onlyOpenOnce", &DoorBehaviour::onlyOpenOnce);
}

void DoorBehaviour::Opened() {
  // With its volume off the door hears neither later entries nor the player's leaving.
  if (onlyOpenOnce)
    if (auto* volume = GetComponent<Collider>()) volume->SetEnabled(false);
}

}  // namespace velmora
