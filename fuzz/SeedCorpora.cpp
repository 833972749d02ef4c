// Writes the fuzzers' seed corpora: our own content files for each content fuzzer, and saves
// as the game writes them (a first run's settings, a played one, an empty file) for the
// store's.
//   velmora_fuzz_seeds OUT   ->  OUT/scene, OUT/prefab, OUT/animator, OUT/sequence, OUT/settings, OUT/store
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Resources.h"
#include "engine/store/Store.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {
void CopyJson(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json")
      fs::copy_file(it->path(), to / it->path().filename(), fs::copy_options::overwrite_existing);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora_fuzz_seeds OUT\n");
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path& assets = Resources::AssetsDir();
  CopyJson(assets / "scenes", out / "scene");
  CopyJson(assets / "prefabs", out / "prefab");
  CopyJson(assets / "animators", out / "animator");
  CopyJson(assets / "sequences", out / "sequence");
  fs::create_directories(out / "settings");
  fs::copy_file(assets / "services.json", out / "settings/services.json", fs::copy_options::overwrite_existing);

  fs::create_directories(out / "store");
  const fs::path scratch = out / "store-scratch";
  auto keep = [&](const char* name) {
    fs::copy_file(scratch / Store::FILE_NAME, out / "store" / name, fs::copy_options::overwrite_existing);
  };
  fs::remove_all(scratch);
  {
    Store s(scratch.string());
    s.SaveBool("MusicOn", true);
    s.SaveBool("SfxOn", true);
    s.SaveFloat("Sensibility", 0.125f);
    s.SaveInt("Difficulty", 1);
    s.SaveInt("Language", 0);
    s.SaveInt("global_score", 0);
  }
  keep("first-run.db");
  {
    Store s(scratch.string());
    s.SaveInt("global_score", 1550);
    s.SaveBool("unlocked_level1", true);
    s.SaveBool("score_counted1", true);
    s.SaveString("player", "ana\tñandú");
    s.Delete("Language");
  }
  keep("played.db");
  fs::remove_all(scratch);
  std::ofstream(out / "store/empty.db");
  return 0;
}
