#include "frontend/SliderValuePass.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"

namespace velmora {

void SliderValuePass::Start() { progress = GetComponent<Text>(); }

void SliderValuePass::UpdateProgress(float content) {
  // A panel shown in this frame hears its slider before its own first frame.
  if (!progress) progress = GetComponent<Text>();
  Text* label = progress.get();
  if (!label) return;
  label->text = std::to_string(Mathf::RoundToInt(content * 100)) + "%";
}

void SliderValuePass::Describe(TypeBuilder<SliderValuePass>& t) {
  t.Operation("UpdateProgress", &SliderValuePass::UpdateProgress);
}

}  // namespace velmora
