// A sequence file, parsed and checked as the game and --check-content do.
#include "FuzzContent.h"
#include "engine/sequence/Sequence.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Expecting([&] { Sequence::Parse(fuzz::Text(data, size), "sequences/fuzz.json"); });
  return 0;
}
