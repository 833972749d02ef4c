#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBuilder.h"

namespace velmora {

// A level's navmesh baked ahead of time into a file beside its scene ("scenes/01_x.json" ->
// "scenes/01_x.navmesh"), so loading the level reads the mesh instead of building it. The
// file names the exact input it was built from (every floor and obstacle box, bit for bit,
// and the build settings) by a hash; a file made from other input is refused and the mesh
// is built as before, so a baked mesh is always the one a build would make.
class NavMeshBake {
 public:
  // The hash of what a build takes in.
  static uint64_t InputHash(const std::vector<NavBox>& floors, const std::vector<NavBox>& obstacles,
                            const NavBuildSettings& settings);
  // "scenes/01_x.json" -> "scenes/01_x.navmesh".
  static std::string FileFor(const std::string& sceneFile);

  struct Header {
    uint64_t inputHash = 0;
    int polygonCount = 0;
  };
  // Writes the Detour tile data with its header; whole or not at all (a temporary file is
  // renamed over the old one). False with the reason.
  static bool Write(const std::filesystem::path& file, const Header& header, const std::vector<unsigned char>& data,
                    std::string& error);
  // Reads the header only; false with the reason (missing, short, not a baked navmesh).
  // Reasons never name the file: the caller does.
  static bool ReadHeader(const std::filesystem::path& file, Header& header, std::string& error);
  // Reads a file baked from exactly `inputHash`'s input and sets the mesh up from it. Null
  // with the reason when the file is missing, damaged, of another format or from other input.
  static NavMeshPtr Load(const std::filesystem::path& file, uint64_t inputHash, int& polygonCount, std::string& error);
};

}  // namespace velmora
