#pragma once

#include "platform/compat/win32.h"

namespace kesto {

// The one critical section of the file reader: it guards the requests, the
// pack index and the list of mounted archives.
CRITICAL_SECTION& fileLoaderLock();

} // namespace kesto
