// velmora_navbake: bakes a level's navmesh into the file beside its scene at build time.
//
//   velmora_navbake scenes/01_name.json STAMP
//
// STAMP (a file of the build tree) is written last, so the build runs the tool again only
// when the scene, the prefabs or the program change.
#include <cstdio>
#include <fstream>
#include <string>

#include "app/NavBaker.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velmora_navbake scenes/NN_name.json STAMP\n");
    return 2;
  }
  std::string summary, error;
  if (!velmora::NavBaker::Bake(argv[1], summary, error)) {
    std::fprintf(stderr, "velmora_navbake: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", summary.c_str());
  std::ofstream stamp(argv[2], std::ios::trunc);
  stamp << summary << "\n";
  return stamp.flush() ? 0 : 1;
}
