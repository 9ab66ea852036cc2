#pragma once

#include "platform/compat/host.h"

namespace compat {

// The desktop host over SDL2: a real window, its input and presentation.
// Without a display, windows cannot be created and message boxes print to
// standard error with their default answer.
Host* makeSdlHost();

} // namespace compat
