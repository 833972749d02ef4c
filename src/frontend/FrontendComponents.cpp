/*
 * Calls TypeOf for each front-end component, so that content can refer to these types by the time
 * scenes load.
 */
#include "frontend/FrontendComponents.h"

#include "engine/core/TypeOf.h"
#include "frontend/FPSDisplay.h"
#include "frontend/JustRotate.h"
#include "frontend/ImageTranslation.h"
#include "frontend/LevelLoader.h"
#include "frontend/LockMarker.h"
#include "frontend/DamageDirectionMarker.h"
#include "frontend/DangerCaptions.h"
#include "frontend/ExtraOptionsHud.h"
#include "frontend/ExtraOptionsPanel.h"
#include "frontend/MenuController.h"
#include "frontend/MusicController.h"
#include "frontend/PauseController.h"
#include "frontend/PressedBtn.h"
#include "frontend/SliderValuePass.h"
#include "frontend/TextTranslation.h"
#include "frontend/UVDisplacement.h"

namespace velmora {

void RegisterFrontendComponents() {
  // The results are dropped, as the calls are made for the registration they bring about. A new
  // component that content uses needs its own line here and its header included above, or scenes
  // would name a type that has not been registered.
  TypeOf<UVDisplacement>();
  TypeOf<JustRotate>();
  TypeOf<PressedBtn>();
  TypeOf<SliderValuePass>();
  TypeOf<FPSDisplay>();
  TypeOf<LevelLoader>();
  TypeOf<PauseController>();
  TypeOf<MusicController>();
  TypeOf<TextTranslation>();
  TypeOf<ImageTranslation>();
  TypeOf<MenuController>();
  TypeOf<LockMarker>();
  TypeOf<ExtraOptionsPanel>();
  TypeOf<ExtraOptionsHud>();
  TypeOf<DangerCaptions>();
  TypeOf<DamageDirectionMarker>();
}

}  // namespace velmora
