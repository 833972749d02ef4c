#pragma once

namespace velmora {

// Registers the audio module's component types (AudioSource) for content.
void RegisterAudioComponents();

}  // namespace velmora
