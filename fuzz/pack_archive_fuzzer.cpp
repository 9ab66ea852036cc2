// A pack archive mounted through the file layer as the program mounts its
// data, then every file its directory lists requested and fetched, whole and
// by sectors: whatever sizes and sectors the directory claims, no request
// allocates more than the archive could hold, and every fetch ends.

#include "core/array_allocation.h"
#include "core/file_loader.h"
#include "core/file_sectors.h"
#include "core/pack_directory.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kesto {
namespace {

// The files requested from one archive; a directory may list many more.
constexpr std::size_t kMaxRequests = 64;
// Fetches are polled; with reads that complete at once one poll is enough.
constexpr int kMaxPolls = 1000;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "pack_archive_fuzzer: %s\n", what);
        std::abort();
    }
}

std::uint64_t& largestAllocation()
{
    static std::uint64_t bytes = 0;
    return bytes;
}

void* recordingAllocate(std::uint32_t bytes, void** raw, std::uint32_t alignment, std::uint32_t granularity)
{
    largestAllocation() = std::max<std::uint64_t>(largestAllocation(), bytes);
    return alignedAllocate(bytes, raw, alignment, granularity);
}

// Polls the fetch until it ends; answers its result, the size it reported.
int fetchToEnd(const std::string& path, std::uint32_t& size)
{
    for (int poll = 0; poll < kMaxPolls; ++poll) {
        size = 0;
        void* raw = nullptr;
        void* data = nullptr;
        int result = FileLoader::fetch(path.c_str(), &raw, &data, &size);
        if (result == kLoadDone)
            freeArray(raw);
        if (result != kLoadPending)
            return result;
        FileLoader::setForceStart();
    }
    check(false, "a fetch did not end");
    return kLoadFailed;
}

void requestEveryFile(const std::vector<PackDirectoryEntry>& entries, std::size_t archiveBytes)
{
    LoadOptions whole = defaultLoadOptions();
    whole.allocate = recordingAllocate;

    std::size_t count = std::min(entries.size(), kMaxRequests);
    // All at once first, so that reads queue behind the ones in flight.
    std::vector<bool> requested(count);
    for (std::size_t i = 0; i < count; ++i)
        requested[i] = FileLoader::request(whole, entries[i].path.c_str()) == kLoadPending;
    for (std::size_t i = 0; i < count; ++i) {
        if (!requested[i])
            continue;
        std::uint32_t size = 0;
        if (fetchToEnd(entries[i].path, size) == kLoadDone)
            check(size <= archiveBytes, "a fetch reported more bytes than the archive holds");
    }
    // Then ranges: from the start, inside, and past the end of the file.
    for (std::size_t i = 0; i < count; ++i) {
        LoadOptions range = whole;
        range.firstSector = static_cast<std::int32_t>(i % 3);
        range.sectorCount = static_cast<std::int32_t>(1 + i % 2);
        std::uint32_t size = 0;
        if (FileLoader::request(range, entries[i].path.c_str()) == kLoadPending &&
            fetchToEnd(entries[i].path, size) == kLoadDone)
            check(size <= std::uint32_t{2} * kSectorSize, "a range read reported more than its sectors");
        FileLoader::exists(entries[i].path.c_str());
    }
    // Whole sectors are read, and the loader adds its extra bytes.
    std::uint64_t bound = (std::uint64_t{sectorsOf(static_cast<std::uint32_t>(archiveBytes))} + 1) * kSectorSize +
                          defaultLoadOptions().extraBytes;
    check(largestAllocation() <= bound, "a request allocated more than the archive could fill");
}

} // namespace
} // namespace kesto

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kesto::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kesto;
    if (size > fuzz::kMaxInputBytes)
        return -1;
    fuzz::InWorkFolder inFolder;
    fuzz::writeFile("kesto_win/1.aeg", fuzz::asText(data, size));
    largestAllocation() = 0;
    FileLoader::mountArchives();
    if (FileLoader::mountedArchiveCount() != 0) {
        std::vector<PackDirectoryEntry> entries;
        readPackDirectory(data, size, "kesto_win\\", entries);
        requestEveryFile(entries, size);
    }
    FileLoader::unmountAll();
    return 0;
}
