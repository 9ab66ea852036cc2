#pragma once

#include "platform/compat/host.h"

namespace compat {

// The headless host: windows are state only, the display is the one the
// options describe, input comes from the inject calls of testing.h, frames are
// counted and pace virtual time, message boxes answer from a script.
Host* makeNullHost();

} // namespace compat
