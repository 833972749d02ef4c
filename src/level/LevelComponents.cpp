/*
 * Passes each concrete component type of the level run to TypeOf, one call per type, and drops the
 * results, since the calls are made for their effect alone.
 */
#include "level/LevelComponents.h"

#include "level/BarsBehaviour.h"
#include "level/ButtonController.h"
#include "level/DoorBehaviour.h"
#include "level/EndgameGUIController.h"
#include "level/FallEndLevel.h"
#include "level/GameController.h"
#include "level/HintTrigger.h"
#include "level/ReCenterController.h"
#include "level/SceneReset.h"
#include "level/ScoreController.h"
#include "level/ScoreDisplay.h"
#include "level/TimelineActivator.h"
#include "level/TimelineGameResume.h"
#include "level/WaypointBehaviour.h"
#include "level/WinStars.h"

namespace velmora {
// OpeningBehaviour has no line here: its pure virtual functions mean no object of that exact type
// can exist. A new component type needs its own line.
void RegisterLevelComponents() {
  TypeOf<GameController>();
  TypeOf<WaypointBehaviour>();
  TypeOf<ScoreController>();
  TypeOf<EndgameGUIController>();
  TypeOf<ButtonController>();
  TypeOf<DoorBehaviour>();
  TypeOf<BarsBehaviour>();
  TypeOf<FallEndLevel>();
  TypeOf<SceneReset>();
  TypeOf<TimelineActivator>();
  TypeOf<TimelineGameResume>();
  TypeOf<ReCenterController>();
  TypeOf<ScoreDisplay>();
  TypeOf<HintTrigger>();
  TypeOf<WinStars>();
}
}  // namespace velmora
