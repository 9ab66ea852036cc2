/*
 * Both functions work on unsigned char arrays, so new[] and delete[] match.
 */
#include "core/array_allocation.h"

#include <new>

namespace kesto {

void* allocateArray(std::size_t bytes)
{
    return new (std::nothrow) unsigned char[bytes];
}

void freeArray(void* array)
{
    delete[] static_cast<unsigned char*>(array);
}

} // namespace kesto
