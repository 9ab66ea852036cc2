#pragma once

#include "core/file_handle.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kesto {

// Where a file inside a mounted pack archive lies.
struct PackEntry {
    std::uint32_t firstSector = 0;
    std::uint32_t size = 0;
    FileHandle archive;
};

// The 16-bit hash of a path in the name index: each byte, sign-extended to 16
// bits and rotated left by its index mod 16, is XORed in.
std::uint16_t hashPackPath(std::string_view path);

// The name index of the files in the mounted pack archives, keyed by the path
// a loose file would have; lookups compare whole paths, case-sensitively. A
// hash table of 2^bits chains (16 to 65536) that doubles whenever the entries
// reach three per chain on average; entry records are reused after a clear.
namespace PackIndex {

inline constexpr int kMinBits = 4;
inline constexpr int kMaxBits = 16;

// The entry of the path; a new one starts empty (sector 0, size 0, no
// archive) and the caller fills it in. An existing one is returned as it is.
PackEntry& insert(std::string_view path);
const PackEntry* find(std::string_view path);
// Forgets every entry and shrinks back to 16 chains.
void clear();
// Moves every entry into 2^bits chains; refused (false) for the current bit
// count or one outside 4..16.
bool rehash(int bits);
// 0 when no archive content is mounted.
std::size_t count();
std::size_t bucketCount();

} // namespace PackIndex
} // namespace kesto
