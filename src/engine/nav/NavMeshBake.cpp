/*
 * Stores a built navmesh tile on disk and turns it back into a Detour mesh. InputHash condenses
 * the build input into one number; Write puts it in a fixed header ahead of the tile bytes, and
 * Load accepts the file only if the caller's hash of the current input matches. ReadHeader and
 * Load share the same header check. Load then tests size and data hash before Detour sees a byte.
 */
#include "engine/nav/NavMeshBake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <system_error>

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr char MAGIC[8] = {'V', 'E', 'L', 'N', 'A', 'V', 'M', 'S'};
// It is also hashed into InputHash, so a bump changes both the header check and the input hash.
constexpr uint32_t FORMAT = 1;  // bump when the layout or the builder's output changes
// Far past any single-tile level; a larger size is a damaged file, not a level.
constexpr uint64_t MAX_DATA = 64ull << 20;

// What the file starts with, as it lies on disk (this machine's byte order: the file is
// made by the build for the program of the same build).
struct FileHeader {
  char magic[8];
  uint32_t format;
  int32_t polygonCount;
  uint64_t inputHash;
  uint64_t dataHash;
  uint64_t dataSize;
};

// FNV-1a, 64 bits.
struct Hasher {
  uint64_t h = 0xcbf29ce484222325ull;
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
  }
  // Hashes the raw bytes, so T must have no padding, and 0.0f and -0.0f count as different input.
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Box(const NavBox& b) {
    for (Vector3 v : {b.center, b.axis[0], b.axis[1], b.axis[2], b.halfSize}) {
      Value(v.x);
      Value(v.y);
      Value(v.z);
    }
  }
};

uint64_t DataHash(const unsigned char* data, size_t n) {
  Hasher h;
  h.Bytes(data, n);
  return h.h;
}

}  // namespace

// Each list's count goes in before its boxes, so a box moved between the lists changes the hash:
// floor A with obstacle B feeds 1, A, 1, B, while two floors feed 2, A, B, 0. The order within a
// list counts too.
uint64_t NavMeshBake::InputHash(const std::vector<NavBox>& floors, const std::vector<NavBox>& obstacles,
                                const NavBuildSettings& s) {
  Hasher h;
  h.Value(FORMAT);
  for (float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope}) h.Value(f);
  h.Value(static_cast<uint64_t>(floors.size()));
  for (const NavBox& b : floors) h.Box(b);
  h.Value(static_cast<uint64_t>(obstacles.size()));
  for (const NavBox& b : obstacles) h.Box(b);
  return h.h;
}

std::string NavMeshBake::FileFor(const std::string& sceneFile) {
  fs::path p(sceneFile);
  p.replace_extension(".navmesh");
  return p.generic_string();
}

bool NavMeshBake::Write(const fs::path& file, const Header& header, const std::vector<unsigned char>& data,
                        std::string& error) {
  FileHeader h{};
  std::memcpy(h.magic, MAGIC, sizeof MAGIC);
  h.format = FORMAT;
  h.polygonCount = header.polygonCount;
  h.inputHash = header.inputHash;
  h.dataHash = DataHash(data.data(), data.size());
  h.dataSize = data.size();
  // The temporary file lies beside the target, so the rename stays within one directory.
  fs::path temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Stream errors stick, so this one test also catches a failed open or a failed earlier write.
    // The enclosing scope then closes the file before it is renamed.
    if (!out.flush()) {
      error = "cannot write " + temp.generic_string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    error = "cannot replace " + file.string() + ": " + ec.message();
    // The message above has to be built first, because this call overwrites ec.
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

namespace {
bool ReadFileHeader(std::ifstream& in, FileHeader& h, std::string& error) {
  if (!in.is_open()) {
    error = "no such file";
    return false;
  }
  // A file shorter than the header fails the read and gets the same reason as a wrong magic.
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0) {
    error = "not a baked navmesh";
    return false;
  }
  if (h.format != FORMAT) {
    error = fmt::format("baked in format {}, not {}", h.format, FORMAT);
    return false;
  }
  return true;
}
}  // namespace

bool NavMeshBake::ReadHeader(const fs::path& file, Header& header, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  FileHeader h{};
  if (!ReadFileHeader(in, h, error)) return false;
  header.inputHash = h.inputHash;
  header.polygonCount = h.polygonCount;
  return true;
}

NavMeshPtr NavMeshBake::Load(const fs::path& file, uint64_t inputHash, int& polygonCount, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  FileHeader h{};
  if (!ReadFileHeader(in, h, error)) return nullptr;
  if (h.inputHash != inputHash) {
    error = "baked from other geometry";
    return nullptr;
  }
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  // The limit is tested before the sum, so a huge dataSize cannot wrap it around, and the later
  // cast to int fits. With the 40-byte header, a dataSize of 1000 needs a file of exactly 1040
  // bytes.
  if (ec || h.dataSize == 0 || h.dataSize > MAX_DATA || size != sizeof h + h.dataSize) {
    error = "cut short or padded";
    return nullptr;
  }
  // Detour frees the tile data with its own allocator once the mesh owns it.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(h.dataSize), DT_ALLOC_PERM));
  if (!data) {
    error = "out of memory";
    return nullptr;
  }
  if (!in.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(h.dataSize)) ||
      DataHash(data, static_cast<size_t>(h.dataSize)) != h.dataHash) {
    dtFree(data);
    error = "damaged";
    return nullptr;
  }
  NavMeshPtr mesh(dtAllocNavMesh());
  // Detour takes over the bytes only when init succeeds, so on failure they are freed here.
  if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(h.dataSize), DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "holds no navmesh Detour accepts";
    return nullptr;
  }
  // Set only on success; after a failure the caller's count is unchanged.
  polygonCount = h.polygonCount;
  return mesh;
}

}  // namespace velmora
