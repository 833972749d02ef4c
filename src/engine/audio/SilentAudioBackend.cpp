/*
 * Hands out rising voice handles from 1 and ignores volume and stop requests.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace velmora {

AudioBackend::Handle SilentAudioBackend::Play(const AudioClip&, float, bool) { return next_++; }

void SilentAudioBackend::SetVolume(Handle, float) {}

void SilentAudioBackend::Stop(Handle) {}

}  // namespace velmora
