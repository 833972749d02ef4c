#pragma once
#include <cstdint>

#include "engine/core/Engine.h"

namespace velmora {

class ScoreController;
class Text;

// The level's score on the HUD during play: the label shows the ScoreController's score,
// rewritten only when it changes.
class ScoreDisplay : public Component {
 public:
  static constexpr const char* kTypeName = "ScoreDisplay";

  Ref<ScoreController> scoreController;  // the level's; found in the scene when unset
  Ref<Text> scoreText;                   // the label on this object unless wired to another
  int32_t shownScore = -1;               // the score the label shows; -1 before the first frame

  void Start() override;
  void Update() override;

  static void Describe(TypeBuilder<ScoreDisplay>& t);
};

}  // namespace velmora
