// A prefab file, built as Instantiate and --check-content build it, without waking anything.
#include "FuzzContent.h"
#include "engine/content/ContentFile.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RegisterOnce();
  Engine scratch;
  scratch.SuspendAwake();
  fuzz::Expecting([&] {
    PrefabAsset asset;
    asset.path = "prefabs/fuzz.json";
    asset.root = ContentFile::Parse(fuzz::Text(data, size), asset.path);
    if (!asset.root.is_object()) return;  // PrefabAsset::Load refuses these before any build
    SceneLoader::BuildPrefab(asset, nullptr, scratch, nullptr);
  });
  return 0;
}
