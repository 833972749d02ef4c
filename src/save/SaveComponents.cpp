/*
 * Registers the saved-data manager through a single TypeOf call.
 */
#include "save/SaveComponents.h"

#include "save/SavedDataManager.h"

namespace velmora {
void RegisterSaveComponents() { TypeOf<SavedDataManager>(); }
}  // namespace velmora
