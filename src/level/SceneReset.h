#pragma once
#include <cstdint>

#include "engine/core/Engine.h"

namespace velmora {

// A volume the player must not reach (outside the level's space): entering it loads a scene
// at once, without the loading screen.
class SceneReset : public Component {
 public:
  static constexpr const char* kTypeName = "SceneReset";
  static void Describe(TypeBuilder<SceneReset>& t);

  int32_t sceneToChange = 0;  // build index of the scene to load

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace velmora
