#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"  // holds the definition of TypeOf

namespace velmora {

void RegisterAudioComponents() { TypeOf<AudioSource>(); }

}  // namespace velmora
