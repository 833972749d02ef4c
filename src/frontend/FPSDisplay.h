#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeOf.h"

namespace velmora {

// A green frame-time line in the top-left corner: milliseconds and frames per second,
// smoothed over the last few dozen frames.
class FPSDisplay : public Component {
 public:
  static constexpr const char* kTypeName = "FPSDisplay";

  void Update() override;
  void OnGUI() override;

 private:
  // "33.3 ms (30 fps)"; before the first frame has been measured, "0.0 ms (inf fps)".
  std::string Label() const;

  float deltaTime = 0;  // smoothed unscaled frame time, seconds
};

}  // namespace velmora
