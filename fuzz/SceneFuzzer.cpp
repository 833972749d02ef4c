// A scene file, built as the loader and --check-content build it (every component reads its
// fields, references resolve, prefabs of ours may be included), without waking anything.
#include "FuzzContent.h"
#include "engine/content/ContentFile.h"
#include "engine/content/LoadContext.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RegisterOnce();
  Engine scratch;
  scratch.SuspendAwake();
  fuzz::Expecting([&] {
    LoadContext ctx(scratch, "scenes/99_fuzz.json");
    SceneLoader::BuildScene(ContentFile::Parse(fuzz::Text(data, size), ctx.file), ctx);
  });
  return 0;
}
