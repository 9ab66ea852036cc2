#pragma once

#include <cstddef>

namespace kesto {

// Plain byte arrays. File buffers are allocated and freed with these, as are
// the allocations of the font library. allocateArray answers null when the
// memory cannot be had; freeArray of null does nothing.
void* allocateArray(std::size_t bytes);
void freeArray(void* array);

} // namespace kesto
