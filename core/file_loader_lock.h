#pragma once

#include "core/lock.h"

namespace kesto {

// The one lock of the file reader: it guards the requests, the pack index and
// the list of mounted archives.
Lock& fileLoaderLock();

} // namespace kesto
