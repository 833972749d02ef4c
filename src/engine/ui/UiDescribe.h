#pragma once
// Shared pieces of the UI components' self-descriptions (include from .cpp files only).
#include "engine/content/EnabledField.h"
#include "engine/content/FieldTraits.h"
#include "engine/ui/Graphic.h"

namespace velmora {

// "enabled": false in content starts the component disabled, as an editor checkbox would.
template <class T>
void DescribeEnabledField(TypeBuilder<T>& t) {
  AddEnabledField(t);
}

template <class T>
void DescribeGraphicFields(TypeBuilder<T>& t) {
  t.template Field<Color>("color", &T::color);
  t.template Field<bool>("raycastTarget", &T::raycastTarget);
  DescribeEnabledField(t);
}

}  // namespace velmora
