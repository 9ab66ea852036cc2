#pragma once

namespace kesto::bench {

// The heap allocations the program has made so far: the benchmarks replace
// the global operator new to count them.
long heapAllocationCount();

} // namespace kesto::bench
