/*
 * Binds the names content uses for a label's settings to its members.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiDescribe.h"

namespace velmora {

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("bold", &Text::bold);
  t.Field("shadowColor", &Text::shadowColor);
  // Adds color, raycastTarget and enabled, declared outside Text.
  DescribeGraphicFields(t);
}

}  // namespace velmora
