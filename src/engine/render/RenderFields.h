#pragma once
// The render components' shared content fields.
#include "engine/content/EnabledField.h"
