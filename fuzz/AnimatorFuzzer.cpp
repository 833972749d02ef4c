// An animator controller file, parsed and checked as the game and --check-content do.
#include "FuzzContent.h"
#include "engine/anim/AnimatorController.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Expecting([&] { AnimatorController::Parse(fuzz::Text(data, size), "animators/fuzz.json"); });
  return 0;
}
