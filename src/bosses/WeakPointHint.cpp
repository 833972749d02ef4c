/*
 * Passes its own object's activation on to the linked hint, if one is set.
 */
#include "bosses/WeakPointHint.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void WeakPointHint::Describe(TypeBuilder<WeakPointHint>& t) { t.Field("hint", &WeakPointHint::hint); }

void WeakPointHint::OnEnable() {
  if (hint) hint->SetActive(true);
}

}  // namespace velmora
