#include "level/HintTrigger.h"

#include "engine/content/FieldTraits.h"
#include "engine/physics/Collider.h"

namespace velmora {

void HintTrigger::Describe(TypeBuilder<HintTrigger>& t) { t.Field("hint", &HintTrigger::hint); }

void HintTrigger::OnTriggerEnter(Collider& other) {
  // Enemies walk through the ride's volumes too; only the player is told.
  if (!other.gameObject->CompareTag("Player")) return;
  Collider* volume = GetComponent<Collider>();
  if (volume && !volume->enabled()) return;  // a second body reported in the same step
  if (hint) hint->SetActive(true);
  if (volume) volume->SetEnabled(false);
}

}  // namespace velmora
