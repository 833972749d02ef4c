#pragma once

namespace velmora {
// Makes the saved-data components known to the content loader.
void RegisterSaveComponents();
}  // namespace velmora
