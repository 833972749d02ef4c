// velmora: the game, its headless twin for tests and the bot, and the content checker.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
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
    RegisterAllComponents();
    auto errors = SceneLoader::CheckAllContent();
    // Animator controllers and sequences that no scene or prefab names yet, and the service
    // account settings.
    auto checkEach = [&errors](const char* folder, auto load) {
      std::error_code ec;
      for (auto& entry : std::filesystem::directory_iterator(Resources::AssetsDir() / folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        try {
          load(std::string(folder) + "/" + entry.path().filename().string());
        } catch (const ContentError& e) {
          errors.push_back(e.what());
        }
      }
    };
    checkEach("animators", [](const std::string& p) { AnimatorController::Load(p); });
    checkEach("sequences", [](const std::string& p) { Sequence::Load(p); });
    Log settingsLog;
    ServiceSettings::Load(Resources::AssetsDir() / "services.json", settingsLog);
    for (auto& line : settingsLog.lines())
      if (line.level == Log::Level::Error) errors.push_back(line.text);
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (errors.empty()) std::printf("content ok\n");
    return errors.empty() ? 0 : 1;
  }
  if (options->printSave) {
    Store store(options->saveDir.value_or(Store::DefaultSaveDir()),
                [](const std::string& line) { std::fprintf(stderr, "warning: %s\n", line.c_str()); });
    std::fputs(store.PrintText().c_str(), stdout);
    return 0;
  }
  Game game(*options);
  return game.Run();
}
