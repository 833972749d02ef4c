// A save file of any bytes at our path: the store opens it (setting it aside if it must),
// then the game's reads and a save run on whatever it ended up with. Nothing may crash, and
// the store must stay usable.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/Store.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {
const fs::path& Folder() {
  static const fs::path dir = [] {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("velmora-fuzz-store-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = Folder();
  std::error_code ec;
  for (auto& f : fs::directory_iterator(dir, ec)) fs::remove_all(f.path(), ec);
  std::ofstream(dir / Store::FILE_NAME, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

  std::string warnings;
  {
    Store store(dir.string(), [&](const std::string& w) { warnings += w; });
    store.PrintText();
    store.LoadFloat("Sensibility", 0.125f);
    store.LoadInt("global_score");
    store.LoadBool("MusicOn", true);
    store.LoadString("Language");
    store.SaveInt("global_score", 7);
    // A store that opened, on disk or in memory, keeps what it was just given.
    if (store.LoadInt("global_score", -1) != 7) std::abort();
    store.Delete("unlocked_level1");
  }
  {
    Store look(Store::ReadOnly{}, dir.string());
    look.PrintText();
  }
  return 0;
}
