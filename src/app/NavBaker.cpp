/*
 * Loads a scene in a headless engine, lets the navigation service build its mesh from the
 * geometry, and either writes the result with a header or compares its input hash with the stored
 * one. Stage owns the engine for one scene: its constructor installs the services, Load brings the
 * scene in, and the nav service then holds the hash and mesh to read. Bake and Check share this
 * path, so their hashes are made the same way and can be compared.
 */
#include "app/NavBaker.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <memory>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavMeshService.h"
#include "engine/render/RenderService.h"
#include "engine/store/StoreService.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// A headless engine set up as the program sets itself up, its store in memory and its
// platform files in a folder of its own that goes with it.
class Stage {
 public:
  // The process id keeps bakers running at the same time out of each other's folder.
  Stage() : saveDir_(fs::temp_directory_path() / fmt::format("velmora-navbake-{}", ::getpid())) {
    CommandLine options;
    options.headless = true;
    options.offline = true;
    options.saveDir = saveDir_.string();
    engine = std::make_unique<Engine>(EngineOptions{});
    auto* store = engine->AddService<StoreService>(Store::Memory{});
    engine->ProvideAs<Store>(&store->store);
    RenderService::Install(*engine);
    InstallGameServices(*engine, options);
    nav = engine->GetService<NavMeshService>();
    nav->useBakedFiles = false;  // what the scene's geometry makes, not what a file says
  }
  ~Stage() {
    // Members outlive the destructor's body, so without this reset the engine would still be alive
    // while its folder is deleted.
    engine.reset();
    std::error_code ec;
    fs::remove_all(saveDir_, ec);
  }

  // The scene as the program reaches it: a level after the menu's first frame.
  bool Load(const std::string& sceneFile, std::string& error) {
    auto& scenes = engine->buildScenes;
    auto it = std::find(scenes.begin(), scenes.end(), sceneFile);
    if (it == scenes.end()) {
      error = sceneFile + " is not a build scene (scenes/NN_name.json)";
      return false;
    }
    const int index = static_cast<int>(it - scenes.begin());
    // Scene 0 is the menu. For index 3, scene 0 loads and runs one 1/30 s frame before scene 3
    // loads; for index 0 this step is skipped, so the menu isn't loaded twice.
    if (index != 0 && engine->LoadSceneImmediately(0)) engine->Tick(1 / 30.0f);
    if (!engine->LoadSceneImmediately(index)) {
      error = sceneFile + " did not load: " + LastError();
      return false;
    }
    return true;
  }
  // A hash of 0 stands for a scene that gave the navmesh no input.
  bool Walkable() const { return nav->lastInputHash() != 0; }

  std::unique_ptr<Engine> engine;
  NavMeshService* nav = nullptr;

 private:
  std::string LastError() const {
    // Searches from the newest line back, so the latest error is the one reported.
    for (auto l = engine->log.lines().rbegin(); l != engine->log.lines().rend(); ++l)
      if (l->level == Log::Level::Error) return l->text;
    return "no error logged";
  }
  fs::path saveDir_;
};

}  // namespace

bool NavBaker::Bake(const std::string& sceneFile, std::string& summary, std::string& error) {
  Stage stage;
  // Set before Load, because the mesh is built during loading and its bytes are needed below for
  // writing.
  stage.nav->keepBuildData = true;
  if (!stage.Load(sceneFile, error)) return false;
  const std::string bakedName = NavMeshBake::FileFor(sceneFile);
  const fs::path baked = Resources::AssetsDir() / bakedName;
  std::error_code ec;
  // Tested before hasNavMesh, since a scene with nothing walkable counts as success and not as a
  // failed build.
  if (!stage.Walkable()) {
    fs::remove(baked, ec);
    summary = sceneFile + ": nothing walkable, no navmesh baked";
    return true;
  }
  if (!stage.nav->hasNavMesh() || stage.nav->lastBuildData().empty()) {
    error = sceneFile + ": the navmesh did not build";
    return false;
  }
  NavMeshBake::Header header{stage.nav->lastInputHash(), stage.nav->polygonCount()};
  if (!NavMeshBake::Write(baked, header, stage.nav->lastBuildData(), error)) return false;
  summary = fmt::format("{}: {} polygons, {} bytes, {:.1f} ms to build", bakedName, header.polygonCount,
                        stage.nav->lastBuildData().size(), stage.nav->lastBuildMilliseconds());
  return true;
}

std::vector<std::string> NavBaker::Check() {
  std::vector<std::string> errors;
  std::vector<std::string> scenes = SceneLoader::FindBuildScenes();
  for (const std::string& scene : scenes) {
    if (scene.empty()) continue;
    // A fresh engine for each scene, so nothing left from the previous one can affect the hash.
    Stage stage;
    std::string error;
    if (!stage.Load(scene, error)) continue;  // the scene's own check names what is wrong with it
    if (!stage.Walkable()) continue;
    const std::string bakedName = NavMeshBake::FileFor(scene);
    NavMeshBake::Header header;
    // Only the header is read; the hash is compared once that succeeds, so a scene gets at most
    // one error.
    if (!NavMeshBake::ReadHeader(Resources::AssetsDir() / bakedName, header, error))
      errors.push_back(ContentError(bakedName, "", "the level's navmesh is not baked (" + error +
                                                       "): the build bakes it with velmora_navbake").what());
    else if (header.inputHash != stage.nav->lastInputHash())
      errors.push_back(ContentError(bakedName, "", "baked from other geometry than " + scene +
                                                       " has now: the build bakes it again with velmora_navbake").what());
  }
  return errors;
}

}  // namespace velmora
