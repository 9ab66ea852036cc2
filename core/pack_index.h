#pragma once

#include "platform/compat/win32.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kesto {

// Where a file inside a mounted pack archive lies.
struct PackEntry {
    std::uint32_t firstSector = 0;
    std::uint32_t size = 0;
    HANDLE archive = INVALID_HANDLE_VALUE;
};

// The name index of the files in the mounted pack archives, keyed by the path
// a loose file would have; lookups compare whole paths, case-sensitively.
namespace PackIndex {

// The entry of the path, created empty when missing; the caller fills it in.
PackEntry& insert(const std::string& path);
const PackEntry* find(const std::string& path);
void clear();
// 0 when no archive content is mounted.
std::size_t count();

} // namespace PackIndex
} // namespace kesto
