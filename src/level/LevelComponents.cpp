#include "level/LevelComponents.h"

#include "level/GameController.h"
#include "level/ScoreController.h"
#include "level/WaypointBehaviour.h"

namespace velmora {
void RegisterLevelComponents() {
  TypeOf<GameController>();
  TypeOf<WaypointBehaviour>();
  TypeOf<ScoreController>();
}
}  // namespace velmora
