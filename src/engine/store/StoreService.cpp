/*
 * Creates the engine's saved-data store, on disk or in memory, and sends its warnings to the
 * engine log.
 */
#include "engine/store/StoreService.h"

#include "engine/core/Engine.h"

namespace velmora {

StoreService::StoreService(Engine& e, const std::string& saveDir)
    : EngineService(e), store(saveDir, [&e](const std::string& text) { e.log.Warning(text); }) {}

StoreService::StoreService(Engine& e, Store::Memory memory)
    : EngineService(e), store(memory, [&e](const std::string& text) { e.log.Warning(text); }) {}

StoreService* StoreService::Install(Engine& e, const std::string& saveDir) {
  auto* service = e.AddService<StoreService>(saveDir.empty() ? Store::DefaultSaveDir() : saveDir);
  // Registers a pointer into the service, so this Store is valid just as long as the service
  // lives.
  e.ProvideAs<Store>(&service->store);
  return service;
}

}  // namespace velmora
