#pragma once
#include <string>
#include <vector>

namespace velmora {

// Bakes each level's navmesh into the file beside its scene, and checks that the baked files
// are current. A scene is staged as the program loads it (the menu's managers first, then
// the scene, in a headless engine with every game service), so the geometry baked is the
// geometry the game will hash at load.
class NavBaker {
 public:
  // Bakes the scene ("scenes/01_x.json") into "scenes/01_x.navmesh" under the assets folder;
  // a scene with nothing walkable gets no file (an old one is removed). False with the reason.
  // `summary` says what was done, for the build's output.
  static bool Bake(const std::string& sceneFile, std::string& summary, std::string& error);
  // One content error a line for each build scene whose baked file is missing, unreadable or
  // made from other geometry than the scene has now.
  static std::vector<std::string> Check();
};

}  // namespace velmora
