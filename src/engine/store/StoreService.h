#pragma once
#include <string>

#include "engine/core/EngineService.h"
#include "engine/store/Store.h"

namespace velmora {

// The engine's one saved-data store. It has no frame work; being a service only gives it the
// engine's lifetime and its log. Install makes it reachable both as
// Engine::GetService<StoreService>()->store and as Engine::GetService<Store>().
class StoreService : public EngineService {
 public:
  // Opens <saveDir>/velmora.db; the store's warnings go to the engine log as warnings.
  StoreService(Engine& e, const std::string& saveDir);
  // An in-memory store (tests of the game's components).
  StoreService(Engine& e, Store::Memory);

  // Installs the store in `saveDir`, or in Store::DefaultSaveDir() when it is empty, and
  // provides it as Store.
  // Headless and windowed runs use the same store: SQLite needs no device.
  static StoreService* Install(Engine& e, const std::string& saveDir = "");

  Store store;
};

}  // namespace velmora
