#include "level/LevelComponents.h"

#include "level/ButtonController.h"
#include "level/EndgameGUIController.h"
#include "level/GameController.h"
#include "level/ScoreController.h"
#include "level/WaypointBehaviour.h"

namespace velmora {
void RegisterLevelComponents() {
  TypeOf<GameController>();
  TypeOf<WaypointBehaviour>();
  TypeOf<ScoreController>();
  TypeOf<EndgameGUIController>();
  TypeOf<ButtonController>();
}
}  // namespace velmora
