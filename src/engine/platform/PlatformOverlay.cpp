/*
 * Asks the engine for the ad network, then the games service; one that is not installed counts as
 * not covering the screen.
 */
#include "engine/platform/PlatformOverlay.h"

#include "engine/core/Engine.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/LocalGamesService.h"

namespace velmora {

bool PlatformOverlay::CoversScreen(const Engine& e) {
  if (auto* ads = e.GetService<LocalAdNetwork>(); ads && ads->ShowingFullScreen()) return true;
  if (auto* games = e.GetService<LocalGamesService>(); games && games->ShowingScreen()) return true;
  return false;
}

}  // namespace velmora
