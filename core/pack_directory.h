#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

// The directory of a pack archive. The archive starts with one byte that is
// not read, the directory size as a little-endian u32 (the header included),
// and the root directory node. A node holds a u16 count of subdirectories, a
// u16 count of files, then the subdirectory entries (u32 offset of the child
// node from the start of this node, NUL-terminated name) and the file entries
// (u32 first sector, u32 byte size, NUL-terminated name). A file's data lies
// in whole 2048-byte sectors from its first sector on.
inline constexpr std::size_t kPackSizeField = 1;
inline constexpr std::size_t kPackRootNode = 5;
// Paths are built in buffers of 260 characters.
inline constexpr std::size_t kMaxPackPath = 259;

struct PackDirectoryEntry {
    std::string path;
    std::uint32_t firstSector = 0;
    std::uint32_t size = 0;
};

// The directory size field of an archive whose first `available` bytes are
// given; 0 when there are fewer than five.
std::uint32_t packDirectorySize(const std::uint8_t* archive, std::size_t available);

// Lists the files of the directory at the start of the bytes, each path being
// the prefix followed by the names on the way, joined with '\'. Subdirectories
// are walked depth first, in entry order, before a node's own files. A path
// longer than kMaxPackPath is left out with everything below it. False, with
// nothing listed, when the directory is malformed: a size field below 5 or
// beyond the bytes given, or a count, offset or name that runs past the
// directory, or a node reached twice (only a tree can be walked to its end).
bool readPackDirectory(const std::uint8_t* archive, std::size_t available, std::string_view prefix,
                       std::vector<PackDirectoryEntry>& entries);

// Whether the entry's bytes, from its first sector on, lie within an archive
// of `archiveBytes` bytes. The last file's sectors need not be whole.
bool packEntryFits(const PackDirectoryEntry& entry, std::uint64_t archiveBytes);

} // namespace kesto
