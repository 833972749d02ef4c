// velmora: the game, its headless twin for tests and the bot, and the content checker.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/NavBaker.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/SceneLoader.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/sequence/Sequence.h"
#include "engine/store/Store.h"

using namespace velmora;

int main(int argc, char** argv) {
  std::string error;
  auto options = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("velmora %s\n", VELMORA_VERSION);
    return 0;
  }
  if (options->checkContent) {
    // The checker runs the loaders' own checks over every kind of content file.
    RegisterAllComponents();
    AnimatorController::AddContentCheck();
    ServiceSettings::AddContentCheck();
    Sequence::AddContentCheck();
    auto errors = SceneLoader::CheckAllContent();
    // Baked navmeshes are judged against scenes that load, so only once the files are sound.
    if (errors.empty())
      for (auto& e : NavBaker::Check()) errors.push_back(e);
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (errors.empty()) std::printf("content ok\n");
    return errors.empty() ? 0 : 1;
  }
  if (options->printSave) {
    // Looking at the save never changes it: no folder is made, a damaged file stays put.
    bool faulty = false;
    Store store(Store::ReadOnly{}, options->saveDir.value_or(Store::DefaultSaveDir()), [&](const std::string& line) {
      std::fprintf(stderr, "warning: %s\n", line.c_str());
      faulty = true;
    });
    std::fputs(store.PrintText().c_str(), stdout);
    return faulty ? 1 : 0;
  }
  Game game(*options);
  return game.Run();
}
