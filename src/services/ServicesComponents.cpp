/*
 * Registers the two online-services components, with one TypeOf call for each.
 */
#include "services/ServicesComponents.h"

#include "services/AdManager.h"
#include "services/PlayServices.h"

namespace velmora {
void RegisterServicesComponents() {
  TypeOf<AdManager>();
  TypeOf<PlayServices>();
}
}  // namespace velmora
