#pragma once

#include "platform/compat/win32.h"

#include <string_view>

namespace compat {

// The Windows locale identifier of a POSIX locale name such as "de_DE.UTF-8"
// or "sr_RS@latin"; 0 for names it does not know ("C", "POSIX", empty).
LCID localeIdFromName(std::string_view name);

} // namespace compat
