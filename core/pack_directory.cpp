/*
 * Flattens the directory tree at the head of a pack archive into a list of file paths with their
 * sectors and sizes. readPackDirectory takes the directory's length from packDirectorySize and
 * hands it to a DirectoryWalk, which recurses from the root node and appends to the caller's
 * vector as it goes. A failure at any depth unwinds the whole recursion, and the partial list is
 * then emptied. packEntryFits checks a listed entry against the archive's real length, which the
 * walk doesn't look at.
 */
#include "core/pack_directory.h"

#include "core/file_sectors.h"

#include <cstring>
#include <unordered_set>

namespace kesto {
namespace {

std::uint32_t readU32(const std::uint8_t* at)
{
    // Built byte by byte because fields follow names of any length and may be unaligned; the root
    // node itself is at offset 5.
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
           std::uint32_t{at[3]} << 24;
}

std::uint16_t readU16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

class DirectoryWalk {
public:
    DirectoryWalk(const std::uint8_t* directory, std::size_t size, std::vector<PackDirectoryEntry>& entries)
        : directory_(directory), size_(size), entries_(entries)
    {
    }

    bool walk(std::size_t node, const std::string& prefix)
    {
        // The first comparison keeps the subtraction from wrapping. Recording each node stops
        // offsets that form a loop from recursing forever.
        if (node > size_ || size_ - node < 4 || !visited_.insert(node).second)
            return false;
        std::size_t subdirectories = readU16(directory_ + node);
        std::size_t files = readU16(directory_ + node + 2);
        std::size_t at = node + 4;
        std::string_view name;
        for (std::size_t i = 0; i < subdirectories; ++i) {
            // `at` never passes size_, since readName leaves it at most one past a NUL inside the
            // directory, so this difference can't wrap.
            if (size_ - at < 4)
                return false;
            std::uint32_t offset = readU32(directory_ + at);
            if (offset == 0 || !readName(at + 4, name, at))
                return false;
            std::string path = prefix;
            path.append(name).push_back('\\');
            // readName has already moved `at` past this entry, so skipping a path that is too long
            // still leaves its siblings readable.
            if (path.size() <= kMaxPackPath && !walk(node + offset, path))
                return false;
        }
        for (std::size_t i = 0; i < files; ++i) {
            if (size_ - at < 8)
                return false;
            std::uint32_t firstSector = readU32(directory_ + at);
            std::uint32_t bytes = readU32(directory_ + at + 4);
            if (!readName(at + 8, name, at))
                return false;
            if (prefix.size() + name.size() <= kMaxPackPath)
                entries_.push_back({prefix + std::string(name), firstSector, bytes});
        }
        return true;
    }

private:
    // The NUL-terminated name at `from`; `next` receives the position after it.
    bool readName(std::size_t from, std::string_view& name, std::size_t& next) const
    {
        if (from >= size_)
            return false;
        const void* end = std::memchr(directory_ + from, '\0', size_ - from);
        if (!end)
            return false;
        std::size_t length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - directory_) - from;
        name = std::string_view(reinterpret_cast<const char*>(directory_ + from), length);
        next = from + length + 1;
        return true;
    }

    const std::uint8_t* directory_;
    std::size_t size_;
    std::vector<PackDirectoryEntry>& entries_;
    std::unordered_set<std::size_t> visited_;
};

} // namespace

std::uint32_t packDirectorySize(const std::uint8_t* archive, std::size_t available)
{
    return available < kPackRootNode ? 0 : readU32(archive + kPackSizeField);
}

bool readPackDirectory(const std::uint8_t* archive, std::size_t available, std::string_view prefix,
                       std::vector<PackDirectoryEntry>& entries)
{
    entries.clear();
    std::uint32_t size = packDirectorySize(archive, available);
    if (size < kPackRootNode || size > available)
        return false;
    DirectoryWalk walk(archive, size, entries);
    if (!walk.walk(kPackRootNode, std::string(prefix))) {
        entries.clear();
        return false;
    }
    return true;
}

bool packEntryFits(const PackDirectoryEntry& entry, std::uint64_t archiveBytes)
{
    // Widened before multiplying, as a large sector number would overflow 32 bits. With first
    // sector 3 the offset is 6144, so a 100-byte entry needs an archive of at least 6244 bytes.
    std::uint64_t offset = std::uint64_t{entry.firstSector} * kSectorSize;
    return offset <= archiveBytes && archiveBytes - offset >= entry.size;
}

} // namespace kesto
