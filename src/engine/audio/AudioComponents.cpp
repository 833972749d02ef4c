#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeOf.h"

namespace velmora {

void RegisterAudioComponents() { TypeOf<AudioSource>(); }

}  // namespace velmora
