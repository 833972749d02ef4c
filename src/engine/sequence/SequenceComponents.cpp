/*
 * Registers the player by calling TypeOf on its type, discarding the result.
 */
#include "engine/sequence/SequenceComponents.h"

#include "engine/sequence/SequencePlayer.h"

namespace velmora {
void RegisterSequenceComponents() { TypeOf<SequencePlayer>(); }
}  // namespace velmora
