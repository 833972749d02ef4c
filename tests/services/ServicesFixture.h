#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/LocalGamesService.h"
#include "level/GameController.h"
#include "services/AdManager.h"
#include "services/PlayServices.h"
#include "scene/SceneFixture.h"

namespace velmora::test {

// Counts the "Revive" messages that reach its object.
struct ReviveCounter : Component {
  static constexpr const char* kTypeName = "ReviveCounter";
  int revives = 0;
  void Revive() { ++revives; }
  static void Describe(TypeBuilder<ReviveCounter>& t) { t.Operation("Revive", &ReviveCounter::Revive); }
};

// The level's controller object, whose "Revive" messages are counted. The GameController is
// disabled: only its being there matters to the adverts, not its ride.
inline ReviveCounter* LevelController(Engine& e) {
  GameObject* go = e.CreateGameObject("GameController");
  go->AddComponent<GameController>()->SetEnabled(false);
  return go->AddComponent<ReviveCounter>();
}

// A headless game with both platform services and a managers object carrying AdManager and
// PlayServices, stepped at the program's fixed 1/30 s.
class ServicesTest : public SceneFixture {
 public:
  explicit ServicesTest(bool offline = false) {
    ads = LocalAdNetwork::Install(engine, {offline, "", true});
    games = LocalGamesService::Install(engine, {offline, "", true});
  }
  // The menu's managers object; a later copy destroys itself.
  GameObject* Managers() {
    GameObject* go = engine.CreateGameObject("Managers");
    go->AddComponent<AdManager>();
    go->AddComponent<PlayServices>();
    return go;
  }
  // Shows a rewarded advert through the manager and plays it to its end, as the player would.
  void WatchRewardedAdvert() {
    AdManager::instance->ShowRewardedAd();
    RunSeconds(LocalAdNetwork::ADVERT_SECONDS + 0.1f);
    ASSERT_TRUE(ads->PressClose());
    Frame();
  }
  LocalAdNetwork* ads = nullptr;
  LocalGamesService* games = nullptr;
};

}  // namespace velmora::test
