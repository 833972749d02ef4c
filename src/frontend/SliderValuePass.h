#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeOf.h"

namespace velmora {

class Text;

// Shows a slider's value as a percentage in the label on its own object; bound to the
// slider's value-changed event.
class SliderValuePass : public Component {
 public:
  static constexpr const char* kTypeName = "SliderValuePass";

  void Start() override;
  // content 0.25 shows "25%"; halves round to the even neighbour (0.125 shows "12%").
  void UpdateProgress(float content);

  static void Describe(TypeBuilder<SliderValuePass>& t);

 private:
  Ref<Text> progress;  // the label on this object
};

}  // namespace velmora
