#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeOf.h"
#include "engine/math/Color.h"

namespace velmora {

class RectTransform;

// Something a canvas draws and the event system can hit: an Image or a Text. The pointer
// hits its whole rectangle, transparent or not, while it is enabled and a raycast target.
class Graphic : public Component {
 public:
  static constexpr const char* kTypeName = "Graphic";
  enum class KIND : int32_t { image, text };

  Color color = Color::white();
  bool raycastTarget = true;  // takes pointer events; false lets them through to what is below

  // Set by the Selectable that uses this graphic (pressed, disabled); multiplies color
  // when drawn and never changes the content's color field.
  Color tint = Color::white();

  virtual KIND kind() const = 0;
  RectTransform* rectTransform() const;
};

}  // namespace velmora
