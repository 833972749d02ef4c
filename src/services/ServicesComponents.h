#pragma once

namespace velmora {
// Makes the online-services components (AdManager, PlayServices) known to the content loader.
void RegisterServicesComponents();
}  // namespace velmora
