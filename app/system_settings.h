#pragma once

#include "core/system_settings.h"

namespace kesto::SystemSettings {

// Connects the section reader and writer to the configuration events, and
// registers the two bool values that checkboxes bind to: "mute_all" (id 1)
// and "fullscreen" (id 2).
void connectStartupHooks();

} // namespace kesto::SystemSettings
