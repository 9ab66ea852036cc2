#pragma once

namespace kesto {

// Dispatch policies; each event argument type names its own as `Policy`.
//
// Dispatcher walks the live listener table: connects made during a dispatch are
// refused (id 0), and a listener disconnected during a dispatch is not called
// again and leaves the table when the outermost dispatch ends.
struct Dispatcher {};

// SafeDispatcher calls a copy of the table taken when the dispatch starts, so
// connects and disconnects made during it take effect from the next dispatch.
struct SafeDispatcher {};

} // namespace kesto
