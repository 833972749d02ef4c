/*
 * Adds the fields the controls share to a concrete control's description.
 */
#pragma once
// Include from the controls' .cpp files only.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDescribe.h"

namespace velmora {

template <class T>
void Selectable::DescribeSelectable(TypeBuilder<T>& t) {
  // &T::interactable has type bool Selectable::*, since the member belongs to the base, so the
  // field type is spelled out.
  t.template Field<bool>("interactable", &T::interactable);
  t.template Field<Ref<Graphic>>("targetGraphic", &T::targetGraphic);
  t.template Field<Color>("normalColor", &T::normalColor);
  t.template Field<Color>("pressedColor", &T::pressedColor);
  t.template Field<Color>("disabledColor", &T::disabledColor);
  DescribeEnabledField(t);
}

}  // namespace velmora
