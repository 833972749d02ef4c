#pragma once

namespace velmora {
// Registers the sequence player with the component registry.
void RegisterSequenceComponents();
}  // namespace velmora
