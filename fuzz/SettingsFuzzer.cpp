// The service account settings (services.json), read as the program and --check-content do.
#include "FuzzContent.h"
#include "engine/platform/ServiceSettings.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Expecting([&] { ServiceSettings::Parse(fuzz::Text(data, size), "services.json"); });
  return 0;
}
